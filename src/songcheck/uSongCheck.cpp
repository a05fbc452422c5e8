/*
 * Shows a SongCheck's progress and problems in a dialog. start resets the table and buttons, then
 * starts the check. Each mediaChecked signal adds one line per warning or error, kept in playlist
 * order. finished writes the summary and, before a publish, may accept the dialog by itself.
 * m_rows and the table's rows are kept index for index, and applyFix and the fix buttons depend on
 * that. Fixes go only through the FixWriter the caller sets.
 */
#include "songcheck/uSongCheck.h"

#include <QHeaderView>
#include <QPushButton>

#include <tuple>

#include "ui_uSongCheck.h"

namespace {

// Table column order. The first four columns take text items; kFix holds only a button widget.
enum Column { kAlbum, kSong, kLevel, kFinding, kFix };

// Tool tips would take text that looks like HTML as HTML; names and server texts are not.
QString plainToolTip(const QString& text) {
    // Escapes markup and turns line breaks into <br>. For example, a<b followed by a line break
    // and c becomes <p>a&lt;b<br>c</p>.
    return QStringLiteral("<p>") +
           text.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>")) +
           QStringLiteral("</p>");
}

QString levelText(FindingLevel level) {
    switch (level) {
        case FindingLevel::Error:
            return QStringLiteral("Error");
        case FindingLevel::Warning:
            return QStringLiteral("Warning");
        case FindingLevel::Fine:
            break;
    }
    // Fine, and any value outside the enum, read as Fine.
    return QStringLiteral("Fine");
}

}  // namespace

TfrmSongCheck::TfrmSongCheck(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TfrmSongCheck>()), m_check(new SongCheck(this)) {
    ui->setupUi(this);
    setObjectName(QStringLiteral("frmSongCheck"));
    QHeaderView* header = ui->tblFindings->horizontalHeader();
    // The finding text takes the spare width; the other columns take only what their contents
    // need.
    header->setSectionResizeMode(kFinding, QHeaderView::Stretch);
    for (const int column : {kAlbum, kSong, kLevel, kFix}) {
        header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
    ui->tblFindings->verticalHeader()->hide();
    connect(m_check, &SongCheck::mediaChecked, this, &TfrmSongCheck::addFindings);
    connect(m_check, &SongCheck::finished, this, &TfrmSongCheck::checkFinished);
    // Cancel stops the check; the window stays with what was found, except before a publish,
    // where Cancel also declines the publish.
    connect(ui->btnCancel, &QPushButton::clicked, this, [this] {
        // Before a publish, Cancel goes through reject, which also cancels the check and makes
        // exec return Rejected.
        if (m_mode == Mode::BeforePublish) {
            reject();
        } else {
            m_check->cancel();
        }
    });
    connect(ui->btnClose, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->btnPublishAnyway, &QPushButton::clicked, this, &QDialog::accept);
    // The fix of the selected line, for the keyboard and screen readers.
    connect(ui->btnApplyFix, &QPushButton::clicked, this, [this] { applyFix(selectedRow()); });
    // Keeps the Apply Fix button in step with the selection.
    connect(ui->tblFindings, &QTableWidget::itemSelectionChanged, this,
            &TfrmSongCheck::updateApplyFix);
}

TfrmSongCheck::~TfrmSongCheck() = default;

void TfrmSongCheck::start(Mode mode, const QList<CheckedMedia>& media,
                          const SongCheck::Options& options) {
    m_mode = mode;
    m_problems = 0;
    m_rows.clear();
    ui->tblFindings->setRowCount(0);
    updateApplyFix();
    const bool publishing = mode == Mode::BeforePublish;
    ui->btnPublishAnyway->setVisible(publishing);
    ui->btnClose->setVisible(!publishing);
    // Close stays disabled until checkFinished, so a running check cannot be ended by that button;
    // Escape still rejects.
    ui->btnClose->setEnabled(false);
    ui->btnCancel->setEnabled(true);
    (publishing ? ui->btnPublishAnyway : ui->btnCancel)->setDefault(true);
    m_check->start(media, options);
    updateProgress();
}

// Every way out that rejects, Escape and closing the window included, cancels the check first.
void TfrmSongCheck::reject() {
    m_check->cancel();
    QDialog::reject();
}

void TfrmSongCheck::addFindings(const QList<SongFinding>& findings) {
    for (const SongFinding& finding : findings) {
        // Fine findings get no line, but their file still counts in the progress shown next.
        if (finding.level != FindingLevel::Fine) {
            addRow(finding);
        }
    }
    updateProgress();
}

void TfrmSongCheck::addRow(const SongFinding& finding) {
    ++m_problems;
    // Answers arrive in any order; the lines stay in playlist order.
    const auto key = [](const CheckedMedia& m) {
        return std::tuple(m.album, m.song, m.isSongFile() ? 0 : 1);
    };
    int row = 0;
    // Stops at the first line whose key is greater, so an equal key goes after the lines already
    // there. For example, with keys (0,0,0) and (0,2,0) shown, a picture of song (0,1) lands at
    // row 1.
    while (row < m_rows.size() && !(key(finding.media) < key(m_rows.at(row).finding.media))) {
        ++row;
    }
    // m_rows and the table get the row at the same index, so the two stay aligned.
    m_rows.insert(row, Row{finding, false});
    QTableWidget* table = ui->tblFindings;
    table->insertRow(row);
    const QString what = FindingSentence(finding);
    const QStringList texts{finding.media.albumName, finding.media.title, levelText(finding.level),
                            what};
    for (int column = 0; column < texts.size(); ++column) {
        auto* item = new QTableWidgetItem(texts.at(column));
        // The finding column's tool tip adds the fix value on a second line; the other columns
        // repeat their own text.
        item->setToolTip(plainToolTip(column == kFinding && finding.fix.isValid()
                                          ? what + QStringLiteral("\n") + finding.fix.value
                                          : texts.at(column)));
        table->setItem(row, column, item);
    }
    if (finding.fix.isValid()) {
        auto* button = new QPushButton(finding.fix.button, table);
        button->setToolTip(plainToolTip(finding.fix.value));
        button->setAccessibleName(finding.fix.button + QStringLiteral(": ") + finding.media.title);
        connect(button, &QPushButton::clicked, this, [this, button] {
            // The row is looked up at click time because later inserts move lines down, so a row
            // index captured when the button was made would go stale.
            for (int line = 0; line < m_rows.size(); ++line) {
                if (ui->tblFindings->cellWidget(line, kFix) == button) {
                    applyFix(line);
                }
            }
        });
        table->setCellWidget(row, kFix, button);
    }
    table->resizeRowsToContents();
}

void TfrmSongCheck::applyFix(int row) {
    // Ignores an index out of range, a line already fixed and a finding without a fix, so a
    // repeated click or a stale row does nothing.
    if (row < 0 || row >= m_rows.size() || m_rows.at(row).fixed ||
        !m_rows.at(row).finding.fix.isValid()) {
        return;
    }
    const SongFinding& finding = m_rows.at(row).finding;
    // Without a writer, or when the writer reports false, the line stays as it was and the fix can
    // be tried again.
    if (!m_fixWriter || !m_fixWriter(finding)) {
        return;
    }
    m_rows[row].fixed = true;
    if (auto* button = qobject_cast<QPushButton*>(ui->tblFindings->cellWidget(row, kFix))) {
        button->setEnabled(false);
        button->setText(QStringLiteral("Fixed"));
    }
    if (QTableWidgetItem* item = ui->tblFindings->item(row, kFinding)) {
        item->setText(item->text() + QStringLiteral(" Now: ") + finding.fix.value);
    }
    ui->tblFindings->resizeRowToContents(row);
    updateApplyFix();
}

int TfrmSongCheck::selectedRow() const {
    const QModelIndexList rows = ui->tblFindings->selectionModel()->selectedRows();
    // selectedRows lists only fully selected rows; none, or more than one, gives -1.
    return rows.size() == 1 ? rows.first().row() : -1;
}

void TfrmSongCheck::updateApplyFix() {
    const int row = selectedRow();
    ui->btnApplyFix->setEnabled(row >= 0 && row < m_rows.size() && !m_rows.at(row).fixed &&
                                m_rows.at(row).finding.fix.isValid());
}

void TfrmSongCheck::checkFinished(bool cancelled) {
    updateProgress();
    ui->btnClose->setEnabled(true);
    // Before a publish, Cancel stays enabled because it still declines the publish. In a plain
    // check there is nothing left to cancel.
    ui->btnCancel->setEnabled(m_mode == Mode::BeforePublish);
    if (m_mode == Mode::Check) {
        ui->btnClose->setDefault(true);
        ui->btnClose->setFocus();
    }
    const SongCheckSummary summary = m_check->summary();
    QString text = SummaryLine(summary) + QLatin1Char('.');
    if (cancelled) {
        // A cancelled check puts how far it got before the totals, for example "Check cancelled
        // after 3 of 8 files." followed by the summary line.
        text = QStringLiteral("Check cancelled after %1 of %2 files. ")
                   .arg(m_check->checkedCount())
                   .arg(m_check->totalCount()) +
               text;
    } else if (summary.songs == 0) {
        // With no songs, the whole text is replaced, totals included.
        text = QStringLiteral("The project has no songs to check.");
    } else if (summary.errors == 0 && summary.warnings == 0) {
        text += QStringLiteral(" Every song plays.");
    }
    if (!cancelled) {
        // A finished check shows a full bar, also when there was nothing to check.
        ui->pbProgress->setRange(0, 1);
        ui->pbProgress->setValue(1);
    }
    ui->lblSummary->setText(text);
    // Before a publish a clean check lets the publish go on by itself.
    if (!cancelled && m_mode == Mode::BeforePublish && !hasProblems() && isVisible()) {
        accept();
    }
}

void TfrmSongCheck::updateProgress() {
    const int total = m_check->totalCount();
    // The range is at least 1, because a range of 0 to 0 makes QProgressBar show a busy indicator
    // instead of a bar.
    ui->pbProgress->setRange(0, qMax(1, total));
    ui->pbProgress->setValue(m_check->checkedCount());
    // This text is written only while the check runs, so it never overwrites the summary set by
    // checkFinished.
    if (m_check->isRunning()) {
        ui->lblSummary->setText(QStringLiteral("Checking %1 of %2 files; %3 problems so far.")
                                    .arg(m_check->checkedCount())
                                    .arg(total)
                                    .arg(m_problems));
    }
}
