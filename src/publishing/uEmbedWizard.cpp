/*
 * Runs a four-step wizard that puts the embed code into the user's own page. Step 1 offers the
 * embed symbol to copy. Step 2 picks a page that must contain the symbol. Step 3 shows the page
 * split at the symbol, with the code in blue. Step 4 writes the page into the publish folder and
 * shows where it went in two sample site trees. prepare must run first, because every step reads
 * the stored publish result; the page name, the split page and the embed lines are kept between
 * steps. Messages appear only when a UserDialogs object has been set.
 */
#include "publishing/uEmbedWizard.h"

#include <QTextCharFormat>
#include <QTextCursor>
#include <QTreeWidgetItem>

#include "platform/OpenUrl.h"
#include "platform/UserDialogs.h"
#include "ui_uEmbedWizard.h"

namespace {

const QString kPageFilter = QStringLiteral(
    "Webpages (*.htm;*.html;*.php;*.asp)|*.htm;*.html;*.php;*.asp|All Files (*.*)|*.*");
const QString kNoSymbol = QStringLiteral("No embed symbol in source file");
const QString kNoPreview = QStringLiteral("Preview function only support for .htm and .html only");
const QString kSampleSite = QStringLiteral("www.yoursite.com");
const QString kSampleSubfolder = QStringLiteral("subfolder");

QString cannotRead(const QString& path) {
    return QStringLiteral("Cannot read %1").arg(path);
}

// Appends lines to the view, each as a paragraph of its own, in the given colour.
void appendLines(QTextCursor& cursor, const QStringList& lines, const QColor& colour, bool& first) {
    QTextCharFormat format;
    if (colour.isValid()) {
        format.setForeground(colour);
    }
    for (const QString& line : lines) {
        if (!first) {
            cursor.insertBlock();
        }
        first = false;
        cursor.insertText(line, format);
    }
}

// A sample site: the root node, an optional folder, and the page and player folder in it.
void fillSampleTree(QTreeWidget* tree, const QString& subfolder, const QString& page,
                    const QString& musicFolder) {
    tree->clear();
    auto* site = new QTreeWidgetItem(tree, {kSampleSite});
    QTreeWidgetItem* holder = site;
    if (!subfolder.isEmpty()) {
        holder = new QTreeWidgetItem(site, {subfolder});
    }
    new QTreeWidgetItem(holder, {page});
    new QTreeWidgetItem(holder, {musicFolder});
    tree->expandAll();
}

}  // namespace

TfrmEmbedWizard::TfrmEmbedWizard(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TfrmEmbedWizard>()), m_pageOpener(&OpenUrl) {
    ui->setupUi(this);
    setObjectName(QStringLiteral("frmEmbedWizard"));
    // The dialog keeps the size the form was designed with.
    setFixedSize(size());
    connectControls();
}

TfrmEmbedWizard::~TfrmEmbedWizard() = default;

void TfrmEmbedWizard::setDialogs(UserDialogs* dialogs) {
    m_dialogs = dialogs;
}

void TfrmEmbedWizard::setPageOpener(PageOpener opener) {
    m_pageOpener = opener ? std::move(opener) : PageOpener(&OpenUrl);
}

void TfrmEmbedWizard::connectControls() {
    connect(ui->btCopySymbol, &QPushButton::clicked, this, &TfrmEmbedWizard::copySymbol);
    connect(ui->btNext1, &QPushButton::clicked, this, [this] { showStep(2); });
    connect(ui->btBrowse, &QPushButton::clicked, this, &TfrmEmbedWizard::browsePage);
    connect(ui->btPrevious2, &QPushButton::clicked, this, [this] { showStep(1); });
    connect(ui->btNext2, &QPushButton::clicked, this, &TfrmEmbedWizard::previewCoding);
    connect(ui->btPrevious3, &QPushButton::clicked, this, [this] { showStep(2); });
    connect(ui->btProcess, &QPushButton::clicked, this, &TfrmEmbedWizard::processPage);
    connect(ui->btPreview, &QPushButton::clicked, this, &TfrmEmbedWizard::previewPage);
    // All four close buttons reject, so exec returns Rejected when the wizard is closed through
    // them.
    for (QPushButton* close : {ui->btClose1, ui->btClose2, ui->btClose3, ui->btClose4}) {
        connect(close, &QPushButton::clicked, this, &QDialog::reject);
    }
}

void TfrmEmbedWizard::prepare(const PublishResult& result) {
    m_result = result;
    ui->edEmbedSymbol->setText(result.embedSymbol);
    // The "copied" note is hidden again for each run, and every run starts at step 1.
    ui->lblSymbolCopied->hide();
    showStep(1);
}

int TfrmEmbedWizard::runFor(const PublishResult& result) {
    prepare(result);
    return exec();
}

void TfrmEmbedWizard::showStep(int step) {
    // Steps count from 1 and pages from 0, so step 2 shows page index 1.
    ui->pcWizard->setCurrentIndex(step - 1);
}

void TfrmEmbedWizard::tell(UserDialogs::Kind kind, const QString& text) {
    // Without dialogs the message is dropped, but the caller's other effects, such as rejectPage
    // clearing the field, still happen.
    if (m_dialogs != nullptr) {
        m_dialogs->message(this, kind, text);
    }
}

void TfrmEmbedWizard::copySymbol() {
    ui->edEmbedSymbol->selectAll();
    ui->edEmbedSymbol->copy();
    ui->lblSymbolCopied->show();
}

void TfrmEmbedWizard::browsePage() {
    // Without dialogs no file can be chosen, so the button does nothing.
    if (m_dialogs == nullptr) {
        return;
    }
    const QString path = m_dialogs->openFile(this, QString(), QString(), kPageFilter);
    // An empty path means the user cancelled, and the previous choice stays.
    if (path.isEmpty()) {
        return;
    }
    const std::optional<QStringList> lines = EmbedInsertion::ReadPage(path);
    if (!lines) {
        rejectPage(UserDialogs::Kind::Error, cannotRead(path));
        return;
    }
    // This check only decides whether Next is enabled; previewCoding checks again on freshly read
    // text.
    if (!EmbedInsertion::ContainsSymbol(*lines, m_result.embedSymbol)) {
        rejectPage(UserDialogs::Kind::Warning, kNoSymbol);
        return;
    }
    ui->edTargetPage->setText(path);
    // The extension is taken from the name and kept for previewPage; the name is used by
    // processPage and the sample trees.
    m_pageName = EmbedInsertion::PageName(path);
    m_pageExtension = EmbedInsertion::PageExtension(m_pageName);
    ui->btNext2->setEnabled(true);
}

void TfrmEmbedWizard::rejectPage(UserDialogs::Kind kind, const QString& text) {
    tell(kind, text);
    // Clearing the field and disabling Next stops step 3 from running on a page that failed.
    ui->edTargetPage->clear();
    ui->btNext2->setEnabled(false);
}

void TfrmEmbedWizard::previewCoding() {
    // The page is read again: the user may have changed it since choosing it.
    const QString path = ui->edTargetPage->text();
    const std::optional<EmbedInsertion::PageText> text = EmbedInsertion::ReadPageText(path);
    if (!text) {
        rejectPage(UserDialogs::Kind::Error, cannotRead(path));
        return;
    }
    // Split gives the lines above and below the symbol. found is false when the symbol is gone
    // since the page was chosen.
    m_page = EmbedInsertion::Split(*text, m_result.embedSymbol);
    if (!m_page.found) {
        rejectPage(UserDialogs::Kind::Warning, kNoSymbol);
        return;
    }
    const std::optional<QStringList> embed = EmbedInsertion::EmbedLines(m_result);
    // A missing template leaves the wizard at step 2, with the page still chosen.
    if (!embed) {
        tell(UserDialogs::Kind::Error,
             QStringLiteral("The embed code cannot be made: the embed template %1 cannot be read.")
                 .arg(m_result.embedTemplatePath));
        return;
    }
    m_embed = *embed;
    showCoding();
    showStep(3);
}

void TfrmEmbedWizard::showCoding() {
    ui->reCode->clear();
    // The document was just cleared, so the first appended line fills its single empty block.
    QTextCursor cursor(ui->reCode->document());
    bool first = true;
    appendLines(cursor, m_page.upper, QColor(), first);
    appendLines(cursor, m_embed, QColor(0, 0, 255), first);
    appendLines(cursor, m_page.lower, QColor(), first);
    ui->reCode->moveCursor(QTextCursor::Start);
}

void TfrmEmbedWizard::processPage() {
    // The page is written into the publish folder under its own name, not over the file that was
    // chosen. The bytes come from the split page and embed lines kept since step 3.
    const Result written = EmbedInsertion::WritePage(m_result.publishFolder, m_pageName,
                                                     EmbedInsertion::PageBytes(m_page, m_embed));
    if (!written) {
        tell(UserDialogs::Kind::Error, written.message());
        return;
    }
    // This is the same path that previewPage opens. For example, folder "C:/out" and page
    // "index.htm" give "C:/out/index.htm".
    m_writtenPath = WithTrailingSeparator(m_result.publishFolder) + m_pageName;
    ui->lblFinishFilePath->setText(m_writtenPath);
    fillSampleTrees();
    showStep(4);
}

void TfrmEmbedWizard::fillSampleTrees() {
    QString musicFolder = m_result.baseFolder;
    // A base folder of "brelmusic/" becomes "brelmusic", shown as a folder node.
    if (musicFolder.endsWith(u'/')) {
        musicFolder.chop(1);
    }
    fillSampleTree(ui->tvSample1, QString(), m_pageName, musicFolder);
    fillSampleTree(ui->tvSample2, kSampleSubfolder, m_pageName, musicFolder);
}

void TfrmEmbedWizard::previewPage() {
    // Only extensions that CanPreview accepts are opened; any other gets an information message.
    if (!EmbedInsertion::CanPreview(m_pageExtension)) {
        tell(UserDialogs::Kind::Information, kNoPreview);
        return;
    }
    m_pageOpener(m_writtenPath);
}
