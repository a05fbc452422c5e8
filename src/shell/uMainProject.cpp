// The project commands of the main window: New, Open, open recent, Save, Save As and Close,
// the save-changes prompt and the recent projects menus.
#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QSettings>
#include <QToolButton>

#include "document/PlayerDocument.h"
#include "platform/UserDialogs.h"
#include "player/LivePreview.h"
#include "player/SkinChooser.h"
#include "player/uSelectPD.h"
#include "playlist/Housekeeping.h"
#include "publishing/FolderCopy.h"
#include "shell/DocumentHistory.h"
#include "shell/FolderOps.h"
#include "shell/ProjectContainer.h"
#include "shell/ProjectWriting.h"
#include "shell/Recent.h"
#include "shell/SongEditorController.h"
#include "shell/ToolIcons.h"
#include "shell/uMain.h"
#include "ui_uMain.h"

namespace {

// Filter and suffix shared by the Open and Save As dialogs.
const QString kProjectFilter = QStringLiteral("Project Play List (*.ppl)|*.ppl");
const QString kProjectSuffix = QStringLiteral("ppl");
constexpr int kRecentMaxCount = 10;

}  // namespace

// Connects the project commands and shares four of them with toolbar buttons. It also creates
// m_recent, which setUpRecentList and fillRecentMenus use, so this must run before them.
void TfrmMain::connectProjectCommands() {
    connect(ui->miNew, &QAction::triggered, this, &TfrmMain::NewProject);
    connect(ui->miOPL, &QAction::triggered, this, &TfrmMain::OpenProject);
    connect(ui->miSPL, &QAction::triggered, this, &TfrmMain::SaveProject);
    connect(ui->miSas, &QAction::triggered, this, &TfrmMain::SaveProjectAs);
    connect(ui->miClose, &QAction::triggered, this, &TfrmMain::CloseProject);
    shareWithButton(ui->miNew, ui->ToolButton1);
    shareWithButton(ui->miOPL, ui->ToolButton2);
    shareWithButton(ui->miSPL, ui->ToolButton3);
    shareWithButton(ui->miClose, ui->ToolButton4);
    // The Open button's arrow offers the recent projects.
    auto* pmRec = new QMenu(this);
    pmRec->setObjectName(QStringLiteral("pmRec"));
    ui->ToolButton2->setMenu(pmRec);
    m_recent = new TRecentItems(this);
    m_recent->SetMaxCount(kRecentMaxCount);
    // A click names its entry by position, so two entries with the same caption stay apart.
    connect(m_recent, &TRecentItems::entryClicked, this,
            [this](int position) { OpenRecentProject(m_recent->Entry(position)); });
    // The exit hook ends the event loop with code 0.
    m_exitApplication = [] { QCoreApplication::exit(0); };
}

void TfrmMain::setUpRecentList() {
    m_recent->Load(*TRecentItems::userStore(), TRecentItems::storeKey());
    fillRecentMenus();
}

// Both recent menus are rebuilt from the same list each time, and the entry count is passed on.
void TfrmMain::fillRecentMenus() {
    const QIcon icon = MakeToolIcon(ToolIcon::Open);
    m_recent->FillMenu(ui->miRecent, icon);
    m_recent->FillMenu(ui->ToolButton2->menu(), icon);
    setRecentCount(m_recent->Count());
}

void TfrmMain::addToRecent(const QString& path) {
    m_recent->Add(path);
    fillRecentMenus();
}

// Returns true when the caller may drop the current project. Yes goes on only if the save cleared
// the modified mark, so a failed or cancelled save keeps the project. No drops the changes. Any
// other answer returns false.
bool TfrmMain::ConfirmSaveChanges() {
    if (!m_modified) {
        return true;
    }
    switch (m_dialogs.message(this, UserDialogs::Kind::Confirmation,
                              QStringLiteral("Do you want to save changes to this project?"),
                              UserDialogs::Buttons::YesNoCancel)) {
        case UserDialogs::Answer::Yes:
            SaveProject();
            return !m_modified;
        case UserDialogs::Answer::No:
            setModified(false);
            return true;
        default:
            return false;
    }
}

// Pending edits are committed before the prompt so they count as changes. An empty descriptor path
// leaves the current project untouched.
void TfrmMain::NewProject() {
    m_songEditor->commitPending();
    if (!ConfirmSaveChanges()) {
        return;
    }
    const SkinChoice choice = skinChooser().chooseSkin(m_folders.ExeDir, m_skinId);
    if (!choice.descriptorPath.isEmpty()) {
        // The working folder is emptied and the old project closed before the skin's folder and
        // the common files are copied in.
        ClearFolder(m_folders.WorkDir);
        closeFromStep3();
        const QFileInfo descriptor(choice.descriptorPath);
        for (const QString& source : QStringList{
                 descriptor.absolutePath(), m_folders.ExeDir + QStringLiteral("files/common/")}) {
            // A project missing part of its skin or player files would only fail later.
            if (const Result copied = CopyFolderTree(source, m_folders.WorkDir); !copied) {
                returnToNoProject(copied.message());
                KeepPreviewInFront();
                return;
            }
        }
        // The preview plays the skin's movie from its copy in the working folder, or the no-movie
        // placeholder when the choice names none.
        m_preview->setPreviewMoviePath(choice.moviePath.isEmpty()
                                           ? m_preview->noSwfMoviePath()
                                           : m_folders.WorkDir +
                                                 QFileInfo(choice.moviePath).fileName());
        if (loadProjectDocument(m_folders.WorkDir + descriptor.fileName())) {
            addDefaultSongs();
            ForcePreviewRefresh();
        }
    }
    KeepPreviewInFront();
}

// Commands are enabled before loading. An empty path, such as when no xml file was found, is
// treated like a document that cannot be read. On failure returnToNoProject closes everything
// again.
bool TfrmMain::loadProjectDocument(const QString& path) {
    SetCommandState(true);
    const Result loaded = path.isEmpty() ? Result::failure(DocumentMessages::openFailed())
                                         : m_document->LoadPlayerDocument(path);
    if (!loaded) {
        // Commands over a document that cannot be read would only fail one after another.
        returnToNoProject(loaded.message());
        return false;
    }
    if (ui->ListAl->count() > 0) {
        ShowAlbum(0);
    }
    // A project just made or unpacked has nothing to save yet.
    setModified(false);
    return true;
}

void TfrmMain::addDefaultSongs() {
    // Default songs are added only when cbdefs is 1, there is an album, and the shown song list is
    // still empty. defs1 and defs2 each give one remote song, numbered 1 and 2.
    if (m_settings.cbdefs != 1 || ui->ListAl->count() == 0 || ui->ListSg->count() > 0) {
        return;
    }
    // A new project starts unmodified, default songs and all.
    if (!m_settings.defs1.isEmpty()) {
        m_playlist->AddRemoteSong(1);
        setModified(false);
    }
    if (!m_settings.defs2.isEmpty()) {
        m_playlist->AddRemoteSong(2);
        setModified(false);
    }
    // The default songs are part of the new project, not edits to take back.
    m_history->clear();
}

// The folder is created first so the dialog can open in it.
QString TfrmMain::chooseProjectToOpen() {
    QDir().mkpath(m_projectDialogFolder);
    return m_dialogs.openFile(this, QStringLiteral("Open"), m_projectDialogFolder, kProjectFilter);
}

void TfrmMain::OpenProject() {
    m_songEditor->commitPending();
    const QString path = chooseProjectToOpen();
    if (path.isEmpty()) {
        return;
    }
    openChosenProject(path);
}

void TfrmMain::openProjectFromOutside(const QString& path) {
    OpenRecentProject(path);
}

// Used for recent entries and for paths from outside. A path that is no longer a file is reported,
// and the open project stays as it is.
void TfrmMain::OpenRecentProject(const QString& path) {
    m_songEditor->commitPending();
    if (!QFileInfo(path).isFile()) {
        m_dialogs.information(this,
                              QStringLiteral("The project file you selected does not exist!"));
        return;
    }
    openChosenProject(path);
}

// The wait panel stays up through the prompt, the unpacking and the load. Declining the prompt
// leaves the current project open.
void TfrmMain::openChosenProject(const QString& path) {
    showWaitPanel(true);
    if (ConfirmSaveChanges()) {
        closeFromStep3();
        if (openProjectFile(path)) {
            ForcePreviewRefresh();
        }
        KeepPreviewInFront();
    }
    showWaitPanel(false);
}

// Removes save leftovers for this path, empties both folders, then unpacks the archive into the
// working folder. The first swf found becomes the preview movie and the first xml the document.
bool TfrmMain::openProjectFile(const QString& path) {
    RemoveSaveLeftovers(path);
    ClearFolder(m_folders.WorkDir);
    if (!m_folders.ScratchDir.isEmpty()) {
        ClearFolder(m_folders.ScratchDir);
    }
    if (const Result unpacked = UnpackProject(path, m_folders.WorkDir); !unpacked) {
        returnToNoProject(unpacked.message());
        return false;
    }
    const QString movie = FirstMatch(m_folders.WorkDir, QStringLiteral("*.swf"));
    m_preview->setPreviewMoviePath(movie.isEmpty() ? m_preview->noSwfMoviePath() : movie);
    if (!loadProjectDocument(FirstMatch(m_folders.WorkDir, QStringLiteral("*.xml")))) {
        return false;
    }
    // Only a project that loaded becomes the save target and enters the recent list.
    m_projectFilePath = path;
    addToRecent(path);
    setModified(false);
    m_songEditor->discard();
    return true;
}

void TfrmMain::returnToNoProject(const QString& message) {
    // Nothing of a project that could not be opened stays behind to be saved or published.
    ClearFolder(m_folders.WorkDir);
    closeFromStep3();
    setModified(false);
    m_dialogs.error(this, message);
}

// Empty albums are removed before writing, and the view goes back to where it was. A failed
// clean-up is reported, but the save still goes ahead. A project never saved asks for a file name.
void TfrmMain::SaveProject() {
    if (documentPath().isEmpty()) {
        return;
    }
    m_songEditor->commitPending();
    const PlaylistPlace place = playlistPlace();
    if (const DocumentResult<QList<int>> cleaned = RemoveEmptyAlbums(*m_document); !cleaned.ok()) {
        m_dialogs.error(this, cleaned.status.message());
    } else {
        reselectAlbumAfterCleanUp(place, cleaned.value);
    }
    const QString path = m_projectFilePath.isEmpty() ? askProjectFileName() : m_projectFilePath;
    if (!path.isEmpty()) {
        writeProjectTo(path);
    }
}

void TfrmMain::SaveProjectAs() {
    if (documentPath().isEmpty()) {
        return;
    }
    // A typed edit belongs in the copy being saved.
    m_songEditor->commitPending();
    const QString path = askProjectFileName();
    if (!path.isEmpty()) {
        writeProjectTo(path);
    }
}

QString TfrmMain::askProjectFileName() {
    QDir().mkpath(m_projectDialogFolder);
    return m_dialogs.saveFile(this, QStringLiteral("Save As"), m_projectDialogFolder,
                              kProjectFilter, kProjectSuffix);
}

// Checks the path against the working and scratch folders before any file is touched or written.
bool TfrmMain::writeProjectTo(const QString& path) {
    if (const Result allowed =
            CheckProjectFilePath(path, {m_folders.WorkDir, m_folders.ScratchDir});
        !allowed) {
        m_dialogs.error(this, allowed.message());
        return false;
    }
    // A document that cannot be read would be packed as it is: the save stops instead.
    if (const Result cleaned = RemoveUnreferencedMedia(*m_document, m_folders.WorkDir); !cleaned) {
        m_dialogs.error(this, cleaned.message());
        return false;
    }
    showWaitPanel(true);
    // Packing runs to its end before anything else may touch the project.
    setEnabled(false);
    // The page template and the player's current size go with the project. The outcome of the page
    // and the outcome of the archive are reported separately.
    const ProjectWriteOutcome outcome = WriteProjectFile(
        m_folders.WorkDir, m_folders.ExeDir + QStringLiteral("files/publish_page.htm"), path,
        ui->SwfPlayer->size());
    setEnabled(true);
    if (!outcome.page) {
        // The page only helps to view a saved project; the project itself is still saved.
        m_dialogs.error(this, outcome.page.message());
    }
    // Only a written archive makes the path the project's file, adds it to the recent list and
    // clears the modified mark.
    if (!outcome.archive) {
        m_dialogs.error(this, QStringLiteral("Error in saving project"));
    } else {
        m_projectFilePath = path;
        addToRecent(path);
        setModified(false);
    }
    showWaitPanel(false);
    return outcome.archive.ok();
}

void TfrmMain::CloseProject() {
    m_songEditor->commitPending();
    if (!ConfirmSaveChanges()) {
        return;
    }
    closeFromStep3();
}

// Leaves the window with no project: the history and the document path are cleared, the no-project
// movie is set, and the views are emptied. The caption is updated last so it sees the cleared file
// path.
void TfrmMain::closeFromStep3() {
    m_history->clear();
    m_document->setDocumentPath(QString());
    m_preview->setPreviewMoviePath(m_preview->noProjectMoviePath());
    showPageSongs();
    clearDocumentViews();
    ForcePreviewRefresh();
    SetCommandState(false);
    m_projectFilePath.clear();
    updateCaption();
}

// repaint paints the panel straight away, so it shows before the work that follows.
void TfrmMain::showWaitPanel(bool shown) {
    ui->pnlProgress->setVisible(shown);
    if (shown) {
        ui->pnlProgress->repaint();
    }
}
