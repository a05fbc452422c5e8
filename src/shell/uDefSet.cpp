/*
 * The default-settings dialog: execFor fills the fields from AppSettings through
 * DefaultSettingsForm, runs the dialog modally, and writes form() back only on OK when m_changed
 * is set. m_changed records only the user's own actions (edits, check-box clicks and browses that
 * return a result), and both showing the dialog and Cancel clear it. Folders are picked with a
 * TfrmBF and songs through UserDialogs; both are handed in after construction, and until they are
 * set the browse buttons do nothing.
 */
#include "shell/uDefSet.h"

#include <QFileInfo>
#include <QShowEvent>

#include "app/AppSettings.h"
#include "platform/FileNames.h"
#include "platform/UserDialogs.h"
#include "shell/uBrowesfolder.h"
#include "ui_uDefSet.h"

namespace {

const QString kSongFilter = QStringLiteral("mp3 music (*.mp3)|*.mp3");

}  // namespace

TfrmDefSet::TfrmDefSet(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TfrmDefSet>()) {
    ui->setupUi(this);
    setObjectName(QStringLiteral("frmDefSet"));

    // Only what the user does counts as a change, not the dialog filling or tidying its fields.
    for (QLineEdit* field : {ui->edtmf, ui->edtif, ui->edtpf, ui->edtdefs1, ui->edtdefs2}) {
        // textEdited, unlike textChanged, is not emitted by setText, so neither fill() nor the
        // separator tidying in accept() sets m_changed.
        connect(field, &QLineEdit::textEdited, this, [this] { m_changed = true; });
    }
    connect(ui->cbbsa, &QCheckBox::clicked, this, [this] { m_changed = true; });
    // clicked is not emitted by setChecked in fill(), and it carries the new state, which the song
    // fields then follow.
    connect(ui->cbaddefs, &QCheckBox::clicked, this, [this](bool checked) {
        m_changed = true;
        enableDefaultSongs(checked);
    });
    connect(ui->btnmf, &QPushButton::clicked, this, [this] { browseFolder(ui->edtmf); });
    connect(ui->btnif, &QPushButton::clicked, this, [this] { browseFolder(ui->edtif); });
    connect(ui->btnpf, &QPushButton::clicked, this, [this] { browseFolder(ui->edtpf); });
    connect(ui->btndefs1, &QPushButton::clicked, this, [this] { browseSong(ui->edtdefs1); });
    connect(ui->btndefs2, &QPushButton::clicked, this, [this] { browseSong(ui->edtdefs2); });
    connect(ui->btnOk, &QPushButton::clicked, this, &TfrmDefSet::accept);
    connect(ui->btnClose, &QPushButton::clicked, this, &TfrmDefSet::reject);
}

TfrmDefSet::~TfrmDefSet() = default;

bool TfrmDefSet::execFor(AppSettings& settings, const QString& exeDir) {
    fill(settings, exeDir);
    // Cancel, or OK with nothing changed, returns false and leaves `settings` untouched. exec has
    // already run accept(), so form() reads the tidied folder texts.
    if (exec() != QDialog::Accepted || !m_changed) {
        return false;
    }
    form().storeInto(settings, exeDir);
    return true;
}

void TfrmDefSet::fill(const AppSettings& settings, const QString& exeDir) {
    m_exeDir = exeDir;
    const DefaultSettingsForm values = DefaultSettingsForm::from(settings);
    ui->edtmf->setText(values.defmf);
    ui->edtif->setText(values.defif);
    ui->edtpf->setText(values.defpf);
    ui->edtdefs1->setText(values.defs1);
    ui->edtdefs2->setText(values.defs2);
    ui->cbaddefs->setChecked(values.addDefaultSongs);
    // This is called directly, because the setChecked above does not emit clicked.
    enableDefaultSongs(values.addDefaultSongs);
    ui->cbbsa->setChecked(values.browseForSongs);
}

DefaultSettingsForm TfrmDefSet::form() const {
    return {ui->edtmf->text(),     ui->edtif->text(),    ui->edtpf->text(),
            ui->edtdefs1->text(),  ui->edtdefs2->text(), ui->cbaddefs->isChecked(),
            ui->cbbsa->isChecked()};
}

void TfrmDefSet::accept() {
    // The folder texts are tidied before closing, so form() returns them with a separator; setText
    // is used so this does not count as a change.
    for (QLineEdit* folder : {ui->edtmf, ui->edtif, ui->edtpf}) {
        folder->setText(FileNames::withSeparator(folder->text()));
    }
    QDialog::accept();
}

// Every way of leaving without OK (Cancel, Escape, the close box) discards the edits.
void TfrmDefSet::reject() {
    m_changed = false;
    QDialog::reject();
}

// A spontaneous show comes from the window system, such as restoring a minimized window, and must
// not wipe the changes of the current showing.
void TfrmDefSet::showEvent(QShowEvent* event) {
    if (!event->spontaneous()) {
        m_changed = false;
    }
    QDialog::showEvent(event);
}

void TfrmDefSet::browseFolder(QLineEdit* field) {
    if (m_browser == nullptr) {
        return;
    }
    // An empty field starts in the program's folder, which is also where the browser lands when
    // the typed folder does not exist. An empty result, meaning Cancel, leaves the field as it
    // was.
    const QString start = field->text().isEmpty() ? m_exeDir : field->text();
    const QString chosen = m_browser->browse(start, m_exeDir);
    if (!chosen.isEmpty()) {
        field->setText(chosen);
        m_changed = true;
    }
}

void TfrmDefSet::browseSong(QLineEdit* field) {
    if (m_dialogs == nullptr) {
        return;
    }
    // With no song yet, browsing starts in the music folder as typed; otherwise in the song's own
    // folder, e.g. "C:/Music/a.mp3" gives "C:/Music" with a separator added.
    const QString start = field->text().isEmpty()
                              ? ui->edtmf->text()
                              : FileNames::withSeparator(QFileInfo(field->text()).path());
    const QString chosen = m_dialogs->openFile(this, QString(), start, kSongFilter);
    if (!chosen.isEmpty()) {
        field->setText(chosen);
        m_changed = true;
    }
}

void TfrmDefSet::enableDefaultSongs(bool enabled) {
    // The casts give the initializer list a single element type; line edits and buttons alone
    // would not deduce a common one.
    for (QWidget* control :
         {static_cast<QWidget*>(ui->edtdefs1), static_cast<QWidget*>(ui->btndefs1),
          static_cast<QWidget*>(ui->edtdefs2), static_cast<QWidget*>(ui->btndefs2)}) {
        control->setEnabled(enabled);
    }
}
