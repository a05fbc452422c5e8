// Publishing: the publish command, Preview in Browser, the FTP settings and the upload.
#include <QAction>
#include <QDir>
#include <QToolButton>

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
#include "shell/uMain.h"
#include "ui_uMain.h"

void TfrmMain::connectPublishCommands() {
    connect(ui->miPPL, &QAction::triggered, this, &TfrmMain::PublishProject);
    shareWithButton(ui->miPPL, ui->ToolButton6);
    connect(ui->miPiB, &QAction::triggered, this, &TfrmMain::PreviewInBrowser);
    shareWithButton(ui->miPiB, ui->ToolButton9);
    connect(ui->miFtpSetting, &QAction::triggered, this, &TfrmMain::openFtpSettings);
}

// The dialog and its connections are made on the first call only. Later calls return the same
// dialog, so no signal is connected twice.
TfrmPublishing* TfrmMain::publishing() {
    if (m_publishing == nullptr) {
        m_publishing = OwnedDialog<TfrmPublishing>(this);
        m_publishing->setSettings(&m_settings);
        // Pages open through the shared page preview, parented to the publishing dialog. The
        // opener reports whether the returned handle is valid.
        m_publishing->setPageOpener([this](const QString& page) {
            return m_pagePreview->open(m_publishing, page).isValid();
        });
        connect(m_publishing, &TfrmPublishing::ftpSettingsRequested, this,
                &TfrmMain::openFtpSettings);
        // The publishing dialog waits while the upload window is open.
        connect(m_publishing, &TfrmPublishing::uploadRequested, this,
                [this](const QString& folder) {
                    // The upload reads m_settings when the request arrives, so FTP settings
                    // changed since the dialog was made still apply.
                    TfrmFtpModule::StartUpload(m_publishing, m_settings, folder, m_dialogs);
                });
        // The embed wizard is made once, with the publishing dialog, and answers every later
        // request.
        auto* embedWizard = OwnedDialog<TfrmEmbedWizard>(this);
        embedWizard->setDialogs(&m_dialogs);
        embedWizard->setPageOpener([this, embedWizard](const QString& page) {
            return m_pagePreview->open(embedWizard, page).isValid();
        });
        connect(m_publishing, &TfrmPublishing::embedWizardRequested, embedWizard,
                &TfrmEmbedWizard::runFor);
    }
    return m_publishing;
}

// The steps run in this order, and the first cancel or failure that returns stops everything after
// it. A failed album clean-up is only reported.
void TfrmMain::PublishProject() {
    m_songEditor->commitPending();
    // A project with no document path publishes nothing and shows no message.
    if (documentPath().isEmpty()) {
        return;
    }
    // The place is taken before empty albums are removed, so the selection can be restored
    // afterwards.
    const PlaylistPlace place = playlistPlace();
    if (const DocumentResult<QList<int>> cleaned = RemoveEmptyAlbums(*m_document); !cleaned.ok()) {
        m_dialogs.error(this, cleaned.status.message());
    } else {
        // A failed clean-up is reported, but publishing goes on.
        reselectAlbumAfterCleanUp(place, cleaned.value);
    }
    WriteButtonLinks();
    const QString folder = WithTrailingSeparator(
        m_dialogs.chooseFolder(this, QStringLiteral("Select Folder"), m_settings.defpf));
    // An empty result is taken as a cancelled folder choice.
    if (folder.isEmpty()) {
        return;
    }
    if (const Result allowed = CheckPublishFolder(m_folders.WorkDir, folder); !allowed) {
        m_dialogs.error(this, allowed.message());
        return;
    }
    // Only a folder that already holds files asks. Answering No stops before any file changes.
    if (!FolderIsEmpty(folder) &&
        m_dialogs.message(this, UserDialogs::Kind::Confirmation,
                          QStringLiteral("Selected folder is not empty,\n\rall duplicated files "
                                         "will be overwritten.\r\nContinue?"),
                          UserDialogs::Buttons::YesNo) == UserDialogs::Answer::No) {
        return;
    }
    // Unreferenced media are removed from the work folder before copying, so they are not
    // published.
    if (const Result cleaned = RemoveUnreferencedMedia(*m_document, m_folders.WorkDir); !cleaned) {
        m_dialogs.error(this, cleaned.message());
        return;
    }
    // The preview widget's current size goes into both the published files and the result.
    const QSize playerSize = ui->SwfPlayer->size();
    if (const Result published =
            PublishFiles(m_folders.WorkDir, m_folders.ExeDir, folder, playerSize);
        !published) {
        m_dialogs.error(this, published.message());
        return;
    }
    publishing()->showPublishResult(MakePublishResult(m_folders.ExeDir, folder, playerSize));
}

// Builds a page from the work folder at the player's current size and opens it. A failure shows a
// message and opens nothing.
void TfrmMain::PreviewInBrowser() {
    m_songEditor->commitPending();
    QString page;
    if (const Result made =
            MakePreviewPage(m_folders.WorkDir, m_folders.ExeDir, ui->SwfPlayer->size(), page);
        !made) {
        m_dialogs.error(this, made.message());
        return;
    }
    m_pagePreview->open(this, page);
}

// A new settings dialog each time. Settings are written only when the dialog reports acceptance.
void TfrmMain::openFtpSettings() {
    auto* dialog = OwnedDialog<TfrmFtpSetting>(this);
    dialog->setDialogs(&m_dialogs);
    if (dialog->execFor(m_settings)) {
        reportSettingsWrite(m_settingsFile->writeFtpSettings(m_settings));
    }
}
