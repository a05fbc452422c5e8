/*
 * Drives the dialog shown after a publish. setPublishResult stores the result, shows the folder
 * and rebuilds the embed code from the template, the full-path box and the address text. Clicks on
 * the links and buttons become a page preview, a file-manager window, or signals the caller
 * handles for the wizard, the FTP settings and the upload. Every handler reads the stored result
 * and address prefix, so setPublishResult must come before the dialog is used. The window fixes
 * its size each time it is shown.
 */
#include "publishing/fPublishing.h"

#include <QCoreApplication>
#include <QLayout>
#include <QTextCursor>

#include "app/AppSettings.h"
#include "platform/OpenUrl.h"
#include "publishing/EmbedCode.h"
#include "ui_fPublishing.h"

namespace {

constexpr int kWindowWidth = 560;

// A break opportunity after every separator, so a long path wraps inside the fixed-size window.
QString wrappablePath(QString path) {
    // Each '/' gains an invisible zero-width space after it, so "C:/site/out/" looks the same but
    // may break after any slash.
    return path.replace(QLatin1Char('/'), QStringLiteral("/\u200B"));
}

bool ftpAccountComplete(const AppSettings* settings) {
    // Null settings, or a host or user that is blank or only spaces, count as incomplete.
    return settings != nullptr && !settings->defFtpHost.trimmed().isEmpty() &&
           !settings->defFtpUser.trimmed().isEmpty();
}

}  // namespace

TfrmPublishing::TfrmPublishing(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TfrmPublishing>()), m_pageOpener(&OpenUrl) {
    ui->setupUi(this);
    setObjectName(QStringLiteral("frmPublishing"));
    connectControls();
}

TfrmPublishing::~TfrmPublishing() = default;

void TfrmPublishing::connectControls() {
    connect(ui->lbPreviewLink, &TLinkLabel::clicked, this, &TfrmPublishing::previewPage);
    connect(ui->bbPreview, &QPushButton::clicked, this, &TfrmPublishing::previewPage);
    connect(ui->lbPublishFolder, &TLinkLabel::clicked, this, &TfrmPublishing::openPublishFolder);
    connect(ui->bbFtpSetting, &QPushButton::clicked, this, &TfrmPublishing::ftpSettingsRequested);
    connect(ui->bbUpload, &QPushButton::clicked, this, &TfrmPublishing::upload);
    connect(ui->cbFullPathEmbed, &QCheckBox::toggled, this, &TfrmPublishing::onFullPathToggled);
    // Typing matters only while full paths are on; otherwise the prefix stays empty and the code
    // is not rebuilt on each key.
    connect(ui->edFullPathEmbed, &QLineEdit::textChanged, this, [this] {
        if (ui->cbFullPathEmbed->isChecked()) {
            updateAddressPrefix();
            buildEmbedCode();
        }
    });
    connect(ui->btnCopyClipboard, &QPushButton::clicked, this, &TfrmPublishing::copyToClipboard);
    connect(ui->btnEmbedWizard, &QPushButton::clicked, this,
            [this] { Q_EMIT embedWizardRequested(m_result); });
    connect(ui->btnClose, &QPushButton::clicked, this, &QDialog::accept);
}

void TfrmPublishing::setSettings(const AppSettings* settings) {
    m_settings = settings;
}

void TfrmPublishing::setPageOpener(PageOpener opener) {
    // An empty opener restores OpenUrl, so m_pageOpener is never empty.
    m_pageOpener = opener ? std::move(opener) : PageOpener(&OpenUrl);
}

void TfrmPublishing::setPublishResult(const PublishResult& result) {
    m_result = result;
    ui->lbPublishFolder->setText(wrappablePath(result.publishFolder));
    // The full-path box and address keep their state between publishes; the code shown always
    // follows them.
    updateAddressPrefix();
    // The prefix must be updated first, because buildEmbedCode reads it.
    buildEmbedCode();
}

int TfrmPublishing::showPublishResult(const PublishResult& result) {
    setPublishResult(result);
    return exec();
}

QString TfrmPublishing::embedCode() const {
    return ui->mmoEmbedScript->toPlainText();
}

QString TfrmPublishing::siteAddress() const {
    // Empty while the option is off, whatever the box holds.
    return ui->cbFullPathEmbed->isChecked() ? ui->edFullPathEmbed->text().trimmed() : QString();
}

void TfrmPublishing::showEvent(QShowEvent* event) {
    // Fixed size: a set width, and the height the wrapped texts (the folder among them) need.
    QLayout* form = layout();
    // activate settles the layout before it is measured.
    form->activate();
    // With height-for-width (wrapping labels), this is the height needed at exactly 560 pixels;
    // otherwise it is the layout's own size hint.
    const int height = form->hasHeightForWidth() ? form->totalHeightForWidth(kWindowWidth)
                                                 : form->totalSizeHint().height();
    setFixedSize(kWindowWidth, height);
    QDialog::showEvent(event);
}

void TfrmPublishing::buildEmbedCode() {
    // Cleared first, so an unreadable template leaves no stale code behind. In that case the copy
    // button is disabled and the placeholder text gives the reason.
    ui->mmoEmbedScript->clear();
    const std::optional<QStringList> lines = EmbedCode::ReadTemplate(m_result.embedTemplatePath);
    ui->btnCopyClipboard->setEnabled(lines.has_value());
    if (!lines) {
        ui->mmoEmbedScript->setPlaceholderText(
            QStringLiteral("The embed code cannot be made: the embed template %1 cannot be read.")
                .arg(m_result.embedTemplatePath));
        return;
    }
    ui->mmoEmbedScript->setPlaceholderText(QString());
    ui->mmoEmbedScript->setPlainText(EmbedCode::Build(*lines, m_result, m_addressPrefix));
    // Scrolls to the top of the code rather than leaving the view at its end.
    ui->mmoEmbedScript->moveCursor(QTextCursor::Start);
    ui->mmoEmbedScript->ensureCursorVisible();
}

void TfrmPublishing::updateAddressPrefix() {
    // With the option off the prefix is empty, whatever the address box holds.
    m_addressPrefix = ui->cbFullPathEmbed->isChecked()
                          ? EmbedCode::AddressPrefix(ui->edFullPathEmbed->text())
                          : QString();
}

void TfrmPublishing::onFullPathToggled(bool on) {
    // The address box can be edited only while the option is on.
    ui->edFullPathEmbed->setEnabled(on);
    updateAddressPrefix();
    buildEmbedCode();
}

void TfrmPublishing::copyToClipboard() {
    ui->mmoEmbedScript->selectAll();
    ui->mmoEmbedScript->copy();
}

void TfrmPublishing::previewPage() {
    // With the folder as MakePublishResult gives it, trailing separator included, this is
    // musicplayer.htm inside the publish folder.
    m_pageOpener(m_result.publishFolder + PublishNames::kPage);
}

void TfrmPublishing::openPublishFolder() {
    // Let the click finish painting before the file manager takes the focus.
    QCoreApplication::processEvents();
    OpenUrl(m_result.publishFolder);
}

void TfrmPublishing::upload() {
    // Null settings also end up here, so the user is sent to the FTP settings.
    if (!ftpAccountComplete(m_settings)) {
        // The user clicks "Upload" again once the settings are in.
        Q_EMIT ftpSettingsRequested();
        return;
    }
    Q_EMIT uploadRequested(m_result.publishFolder);
}
