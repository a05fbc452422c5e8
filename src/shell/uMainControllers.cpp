// The window's controllers: made once the folders, the settings and the preview exist, and
// destroyed before anything they use.
#include <QAction>
#include <QMenu>
#include <QUndoStack>

#include "document/PlayerDocument.h"
#include "platform/UserDialogs.h"
#include "playlist/Housekeeping.h"
#include "shell/DocumentHistory.h"
#include "shell/HistoryController.h"
#include "shell/MainFrame.h"
#include "shell/OptionsController.h"
#include "shell/PreviewController.h"
#include "shell/ProjectController.h"
#include "shell/PublishingController.h"
#include "shell/SkinsController.h"
#include "shell/SongEditorController.h"
#include "shell/SongPanel.h"
#include "shell/uMain.h"
#include "songcheck/SongCheckCommand.h"
#include "ui_uMain.h"

// Creates the window's controllers (options, skins, publishing, song check, project), hands each
// the shared context plus callbacks into the window, and tears them down in the order the
// destructor sets out. Creation order follows their needs: skins take the options controller, the
// song check asks publishing for its site address, and the project controller takes the skins
// controller. Most other methods here forward to one controller. removeEmptyAlbums and
// addDefaultSongs are window steps that the controllers call back into.
TfrmMain::~TfrmMain() {
    // The window's members go before its children, whose signals may still fire as they go:
    // every object that hears them or holds them goes here. The controllers go before the
    // members they were handed, each before the ones it uses; the history (which the controllers
    // record their steps in) and the previews (which they reload) after them; the frame, which
    // hears the page control and the splitters, last.
    m_projectController.reset();
    m_publishingController.reset();
    m_skinsController.reset();
    m_optionsController.reset();
    // The playlist controller goes after the controllers but before the history it records into.
    m_playlist.reset();
    m_historyController.reset();
    m_previews.reset();
    m_frame.reset();
}

void TfrmMain::setUpControllers() {
    // The context holds m_document and m_songEditor, and history() goes through the history
    // controller, so setUpEditors must have run first.
    const CommandContext context{*this, m_dialogs, m_folders, *m_document, *m_songEditor};
    m_optionsController = std::make_unique<OptionsController>(
        context, OptionsController::Collaborators{*ui, m_settings, history(), preview(),
                                                  [this] { SaveDefaults(); }});
    // A change of song-picture support reaches the song panel through setSongPictureSupported.
    connect(m_optionsController.get(), &OptionsController::songPictureSupportChanged, this,
            &TfrmMain::setSongPictureSupported);
    m_skinsController = std::make_unique<SkinsController>(
        context, SkinsController::Collaborators{history(), preview(), *ui->SwfPlayer,
                                                *m_optionsController, [this] { setModified(); },
                                                [this] { m_previews->KeepPreviewInFront(); }});
    m_skinsController->connectCommands(ui->miCS, ui->miIPD, ui->miUpdatePlayer);
    // Before publishing, empty albums are removed first and the button links written after.
    m_publishingController = std::make_unique<PublishingController>(
        context, PublishingController::Collaborators{m_settings, *m_settingsFile, pagePreview(),
                                                     *ui->SwfPlayer, [this] {
                                                         removeEmptyAlbums();
                                                         WriteButtonLinks();
                                                     }});
    m_publishingController->connectCommands(ui->miPPL, ui->miPiB, ui->miFtpSetting);
    shareWithButton(ui->miPPL, ui->ToolButton6);
    shareWithButton(ui->miPiB, ui->ToolButton9);
    PublishingController* publishing = m_publishingController.get();
    // The site address is fetched through the captured pointer each time it is asked for, not
    // fixed here.
    auto* songCheck =
        new SongCheckCommand(*this, [publishing] { return publishing->siteAddress(); });
    publishing->setSongCheck(songCheck);
    // The song check's action goes at the end of the Song menu, after a separator.
    ui->mnSong->addSeparator();
    ui->mnSong->addAction(songCheck->action());

    // Made last because it takes the skins controller; its window steps set command states, clear
    // the views, show the first album, add default songs, remove empty albums, update the caption
    // and keep the preview in front.
    m_projectController = std::make_unique<ProjectController>(
        context,
        ProjectController::Collaborators{history(), preview(), *m_skinsController, *ui->SwfPlayer,
                                         *ui->pnlProgress},
        ProjectController::WindowSteps{[this](bool projectOpen) { SetCommandState(projectOpen); },
                                       [this] {
                                           showPageSongs();
                                           clearDocumentViews();
                                       },
                                       [this] {
                                           // ShowAlbum(0) needs at least one row.
                                           if (ui->ListAl->count() > 0) {
                                               ShowAlbum(0);
                                           }
                                       },
                                       [this] { addDefaultSongs(); },
                                       [this] { removeEmptyAlbums(); }, [this] { updateCaption(); },
                                       [this] { m_previews->KeepPreviewInFront(); }});
    m_projectController->connectCommands(ui->miNew, ui->miOPL, ui->miSPL, ui->miSas, ui->miClose,
                                         ui->ToolButton2, ui->miRecent);
    shareWithButton(ui->miNew, ui->ToolButton1);
    shareWithButton(ui->miOPL, ui->ToolButton2);
    shareWithButton(ui->miSPL, ui->ToolButton3);
    shareWithButton(ui->miClose, ui->ToolButton4);
}

void TfrmMain::removeEmptyAlbums() {
    // The place is taken before the clean-up so the selection can be restored once rows are gone;
    // on an error only the message is shown.
    const PlaylistPlace place = playlistPlace();
    if (const ResultOf<QList<int>> cleaned = RemoveEmptyAlbums(*m_document); !cleaned.ok()) {
        m_dialogs.error(this, cleaned.message());
    } else {
        reselectAlbumAfterCleanUp(place, cleaned.value());
    }
}

void TfrmMain::setSongPictureSupported(bool supported) {
    m_songPanel->setPictureSupported(supported);
}

// These forwards dereference the controllers, so they need setUpControllers to have run.
void TfrmMain::openPlayerOptions(int page) {
    m_optionsController->openPlayerOptions(page);
}

void TfrmMain::WriteButtonLinks() {
    m_optionsController->WriteButtonLinks();
}

void TfrmMain::showOption(const QString& id, const QString& value) {
    m_optionsController->showOption(id, value);
}

void TfrmMain::showCaption(const QString& id, const QString& text) {
    m_optionsController->showCaption(id, text);
}

// The skin type text is unused; the options controller's applySkinType takes no argument.
void TfrmMain::applySkinType(const QString&) {
    m_optionsController->applySkinType();
}

void TfrmMain::setSkinChooser(SkinChooser* chooser) {
    m_skinsController->setChooser(chooser);
}

void TfrmMain::setSkinId(const QString& skinId) {
    m_skinsController->setSkinId(skinId);
}

void TfrmMain::addDefaultSongs() {
    // Defaults are added only when enabled, with at least one album and an empty song list.
    if (m_settings.cbdefs != 1 || ui->ListAl->count() == 0 || ui->ListSg->count() > 0) {
        return;
    }
    // A new project starts unmodified, default songs and all.
    if (!m_settings.defs1.isEmpty()) {
        // Each non-empty default adds one song by its number; with defs1 empty and defs2 set, only
        // AddRemoteSong(2) runs.
        m_playlist->AddRemoteSong(1);
        setModified(false);
    }
    if (!m_settings.defs2.isEmpty()) {
        m_playlist->AddRemoteSong(2);
        setModified(false);
    }
    // The default songs are part of the new project, not edits to take back.
    history().clear();
}

void TfrmMain::openProjectFromOutside(const QString& path) {
    m_projectController->OpenRecentProject(path);
}

const QString& TfrmMain::projectFilePath() const {
    return m_projectController->projectFilePath();
}

bool TfrmMain::isModified() const {
    return m_projectController->isModified();
}

void TfrmMain::setModified(bool modified) {
    m_projectController->setModified(modified);
}

const QString& TfrmMain::projectDialogFolder() const {
    return m_projectController->projectDialogFolder();
}

TRecentItems* TfrmMain::recentItems() const {
    return m_projectController->recentItems();
}

void TfrmMain::setStartWizardPending(bool pending) {
    m_projectController->setStartWizardPending(pending);
}

void TfrmMain::setApplicationExit(std::function<void()> exit) {
    m_projectController->setApplicationExit(std::move(exit));
}
