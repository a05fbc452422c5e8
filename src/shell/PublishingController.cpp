/*
 * Runs Publish, Preview in Browser and the FTP settings. Publish checks the songs and prepares the
 * document. It then asks for a target folder, guards it, drops media the document no longer uses
 * and copies the files, and finally shows the result in the publishing dialog. That dialog is
 * built on first use together with its embed wizard, and both are kept. The FTP dialog is made
 * anew each time, and its settings reach the settings file only when it is accepted.
 */
#include "shell/PublishingController.h"

#include <QAction>
#include <QWidget>

#include "app/AppFolders.h"
#include "app/AppSettings.h"
#include "document/PlayerDocument.h"
#include "ftp/uFtpSetting.h"
#include "ftp/unitFtp.h"
#include "platform/UserDialogs.h"
#include "playlist/Housekeeping.h"
#include "publishing/PagePreview.h"
#include "publishing/PublishPipeline.h"
#include "publishing/fPublishing.h"
#include "publishing/uEmbedWizard.h"
#include "shell/OwnedDialog.h"
#include "shell/SongEditorController.h"
#include "songcheck/SongCheckCommand.h"

PublishingController::PublishingController(CommandContext context, Collaborators collaborators,
                                           QObject* parent)
    : QObject(parent), m_context(context), m_with(std::move(collaborators)) {}

void PublishingController::connectCommands(QAction* publish, QAction* previewInBrowser,
                                           QAction* ftpSettings) {
    connect(publish, &QAction::triggered, this, &PublishingController::PublishProject);
    connect(previewInBrowser, &QAction::triggered, this, &PublishingController::PreviewInBrowser);
    connect(ftpSettings, &QAction::triggered, this, &PublishingController::openFtpSettings);
}

QString PublishingController::siteAddress() const {
    return m_publishing != nullptr ? m_publishing->siteAddress() : QString();
}

// Built once: the page opener, the FTP and upload requests and the embed wizard are all wired to
// this one instance.
TfrmPublishing* PublishingController::publishing() {
    if (m_publishing != nullptr) {
        return m_publishing;
    }
    QWidget* window = &m_context.window;
    m_publishing = OwnedDialog<TfrmPublishing>(window);
    m_publishing->setSettings(&m_with.settings);
    m_publishing->setPageOpener([this](const QString& page) {
        return m_with.pagePreview.open(m_publishing, page).isValid();
    });
    connect(m_publishing, &TfrmPublishing::ftpSettingsRequested, this,
            &PublishingController::openFtpSettings);
    // The publishing dialog waits while the upload window is open.
    connect(m_publishing, &TfrmPublishing::uploadRequested, this, [this](const QString& folder) {
        TfrmFtpModule::StartUpload(m_publishing, m_with.settings, folder, m_context.dialogs);
    });
    // The embed wizard runs on the publishing dialog's requests and opens its pages over itself.
    auto* embedWizard = OwnedDialog<TfrmEmbedWizard>(window);
    embedWizard->setDialogs(&m_context.dialogs);
    embedWizard->setPageOpener([this, embedWizard](const QString& page) {
        return m_with.pagePreview.open(embedWizard, page).isValid();
    });
    connect(m_publishing, &TfrmPublishing::embedWizardRequested, embedWizard,
            &TfrmEmbedWizard::runFor);
    return m_publishing;
}

void PublishingController::PublishProject() {
    m_context.songEditor.commitPending();
    // No open project, or a song check that says stop, ends the command before anything is
    // prepared or asked.
    if (m_context.document.documentPath().isEmpty() ||
        (m_songCheck != nullptr && !m_songCheck->checkBeforePublish())) {
        return;
    }
    // Prepared before the folder question, so cancelling there still leaves the document prepared.
    m_with.prepareDocument();
    QWidget* window = &m_context.window;
    UserDialogs& dialogs = m_context.dialogs;
    const QString folder = WithTrailingSeparator(
        dialogs.chooseFolder(window, QStringLiteral("Select Folder"), m_with.settings.defpf));
    if (folder.isEmpty()) {
        return;
    }
    const AppFolders& folders = m_context.folders;
    if (const Result allowed = CheckPublishFolder(folders.WorkDir, folder); !allowed) {
        dialogs.error(window, allowed.message());
        return;
    }
    // Only a non-empty folder asks; No stops, Yes goes on.
    if (!FolderIsEmpty(folder) &&
        dialogs.message(window, UserDialogs::Kind::Confirmation,
                        QStringLiteral("Selected folder is not empty,\n\rall duplicated files "
                                       "will be overwritten.\r\nContinue?"),
                        UserDialogs::Buttons::YesNo) == UserDialogs::Answer::No) {
        return;
    }
    // Unused media leave the working folder before copying, so they are not published.
    if (const Result cleaned = RemoveUnreferencedMedia(m_context.document, folders.WorkDir);
        !cleaned) {
        dialogs.error(window, cleaned.message());
        return;
    }
    const QSize playerSize = m_with.player.size();
    if (const Result published = PublishFiles(folders.WorkDir, folders.ExeDir, folder, playerSize);
        !published) {
        dialogs.error(window, published.message());
        return;
    }
    // The first successful publish creates the publishing dialog here.
    publishing()->showPublishResult(MakePublishResult(folders.ExeDir, folder, playerSize));
}

void PublishingController::PreviewInBrowser() {
    m_context.songEditor.commitPending();
    const ResultOf<QString> page =
        MakePreviewPage(m_context.folders.WorkDir, m_context.folders.ExeDir, m_with.player.size());
    if (!page) {
        m_context.dialogs.error(&m_context.window, page.message());
        return;
    }
    m_with.pagePreview.open(&m_context.window, page.value());
}

void PublishingController::openFtpSettings() {
    auto* dialog = OwnedDialog<TfrmFtpSetting>(&m_context.window);
    dialog->setDialogs(&m_context.dialogs);
    // A cancelled dialog writes nothing; a failed write is reported.
    if (!dialog->execFor(m_with.settings)) {
        return;
    }
    if (const Result written = m_with.settingsFile.writeFtpSettings(m_with.settings); !written) {
        m_context.dialogs.error(&m_context.window, written.message());
    }
}
