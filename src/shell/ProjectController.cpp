/*
 * Runs the project commands over one working folder. New fills it from a chosen skin and the
 * common player files, Open unpacks a project file into it, and Save packs it back through
 * WriteProjectFile. Close, and every failed load, empty the window through closeFromStep3. An
 * empty document path is the "no project open" test, m_projectFilePath is the file Save writes to,
 * and m_modified drives the save question that New, Open, Close and window close ask first.
 * connectCommands must run before loadRecentList or any change to the recent list, since filling
 * the menus uses the button and menu it stores.
 */
#include "shell/ProjectController.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QSettings>
#include <QToolButton>
#include <QWidget>

#include "app/AppFolders.h"
#include "document/PlayerDocument.h"
#include "platform/FolderCopy.h"
#include "platform/FolderOps.h"
#include "platform/UserDialogs.h"
#include "player/LivePreview.h"
#include "player/SkinChooser.h"
#include "playlist/Housekeeping.h"
#include "shell/DocumentHistory.h"
#include "shell/ProjectContainer.h"
#include "shell/ProjectWriting.h"
#include "shell/Recent.h"
#include "shell/SkinsController.h"
#include "shell/SongEditorController.h"
#include "shell/ToolIcons.h"
#include "shell/uWizard.h"

namespace {

// Shared by the open and the save dialog, so projects are offered and written as .ppl files.
const QString kProjectFilter = QStringLiteral("Project Play List (*.ppl)|*.ppl");
const QString kProjectSuffix = QStringLiteral("ppl");
// Set in the constructor before any Load, so up to ten stored entries are read, not the list's
// lower default.
constexpr int kRecentMaxCount = 10;

}  // namespace

ProjectController::ProjectController(CommandContext context, Collaborators collaborators,
                                     WindowSteps steps, QObject* parent)
    : QObject(parent),
      m_context(context),
      m_with(std::move(collaborators)),
      m_steps(std::move(steps)),
      // Project dialogs start in the installation's project folder.
      m_projectDialogFolder(m_context.folders.ProjectDir),
      m_recent(new TRecentItems(this)),
      m_exitApplication([] { QCoreApplication::exit(0); }) {
    m_recent->SetMaxCount(kRecentMaxCount);
    // A click names its entry by position, so two entries with the same caption stay apart.
    connect(m_recent, &TRecentItems::entryClicked, this,
            [this](int position) { OpenRecentProject(m_recent->Entry(position)); });
}

// Stores the Open button and the recent menu; fillRecentMenus dereferences both, so this must run
// first.
void ProjectController::connectCommands(QAction* newProject, QAction* open, QAction* save,
                                        QAction* saveAs, QAction* close, QToolButton* openButton,
                                        QMenu* recentMenu) {
    connect(newProject, &QAction::triggered, this, &ProjectController::NewProject);
    connect(open, &QAction::triggered, this, &ProjectController::OpenProject);
    connect(save, &QAction::triggered, this, &ProjectController::SaveProject);
    connect(saveAs, &QAction::triggered, this, &ProjectController::SaveProjectAs);
    connect(close, &QAction::triggered, this, &ProjectController::CloseProject);
    m_openButton = openButton;
    m_recentMenu = recentMenu;
    // The Open button's arrow offers the recent projects.
    auto* pmRec = new QMenu(&m_context.window);
    pmRec->setObjectName(QStringLiteral("pmRec"));
    openButton->setMenu(pmRec);
}

void ProjectController::loadRecentList() {
    m_recent->Load(*TRecentItems::userStore(), TRecentItems::storeKey());
    fillRecentMenus();
}

// Both menus get the same items; FillMenu leaves a menu as it is when the list is empty.
void ProjectController::fillRecentMenus() {
    const QIcon icon = MakeToolIcon(ToolIcon::Open);
    m_recent->FillMenu(m_recentMenu, icon);
    m_recent->FillMenu(m_openButton->menu(), icon);
    // "Open Recent" is offered only when there is something to open.
    m_recentMenu->menuAction()->setEnabled(m_recent->Count() > 0);
}

void ProjectController::addToRecent(const QString& path) {
    m_recent->Add(path);
    fillRecentMenus();
}

// Passing false also marks the undo history clean at this point.
void ProjectController::setModified(bool modified) {
    m_modified = modified;
    // The caption first: Qt wants the "[*]" placeholder in place before the mark is set.
    m_steps.updateCaption();
    m_context.window.setWindowModified(modified);
    if (!modified) {
        m_with.history.setClean();
    }
}

// Returns true at once when nothing is unsaved. For example, Yes followed by a cancelled Save As
// dialog leaves m_modified true, so the result is false and the asking command stops.
bool ProjectController::ConfirmSaveChanges() {
    if (!m_modified) {
        return true;
    }
    switch (
        m_context.dialogs.message(&m_context.window, UserDialogs::Kind::Confirmation,
                                  QStringLiteral("Do you want to save changes to this project?"),
                                  UserDialogs::Buttons::YesNoCancel)) {
        case UserDialogs::Answer::Yes:
            SaveProject();
            // Read back rather than assumed: a declined file dialog or a failed write leaves the
            // flag set.
            return !m_modified;
        case UserDialogs::Answer::No:
            // Drops the mark without saving, so later checks in the same command see no changes.
            setModified(false);
            return true;
        default:
            return false;
    }
}

bool ProjectController::allowClose() {
    // A typed edit not yet written counts as a change to save.
    m_context.songEditor.commitPending();
    if (!ConfirmSaveChanges()) {
        return false;
    }
    // Cleared only after the user agreed; Cancel keeps the project as it was.
    m_projectFilePath.clear();
    return true;
}

void ProjectController::NewProject() {
    m_context.songEditor.commitPending();
    if (!ConfirmSaveChanges()) {
        return;
    }
    const AppFolders& folders = m_context.folders;
    const SkinChoice choice =
        m_with.skins.chooser().chooseSkin(folders.ExeDir, m_with.skins.skinId());
    // A chooser that returns no descriptor changes nothing; only the preview is brought to the
    // front.
    if (!choice.descriptorPath.isEmpty()) {
        // The old files go before closeFromStep3, then the skin's folder is copied before the
        // common files. Example: a descriptor at skins/blue/skin.xml copies all of skins/blue,
        // then files/common/, and the document loads from WorkDir + "skin.xml".
        ClearFolder(folders.WorkDir);
        closeFromStep3();
        const QFileInfo descriptor(choice.descriptorPath);
        for (const QString& source : QStringList{
                 descriptor.absolutePath(), folders.ExeDir + QStringLiteral("files/common/")}) {
            // A project missing part of its skin or player files would only fail later.
            if (const Result copied = CopyFolderTree(source, folders.WorkDir); !copied) {
                returnToNoProject(copied.message());
                m_steps.keepPreviewInFront();
                return;
            }
        }
        LivePreview& preview = m_with.preview;
        // The movie is taken from its copy in the working folder by file name only; a skin without
        // one shows the no-movie placeholder.
        preview.setPreviewMoviePath(choice.moviePath.isEmpty()
                                        ? preview.noSwfMoviePath()
                                        : folders.WorkDir + QFileInfo(choice.moviePath).fileName());
        if (loadProjectDocument(folders.WorkDir + descriptor.fileName())) {
            m_steps.addDefaultSongs();
            preview.ForcePreviewRefresh();
        }
    }
    m_steps.keepPreviewInFront();
}

bool ProjectController::loadProjectDocument(const QString& path) {
    // Commands are switched on before the load; a failure switches them off again through
    // returnToNoProject.
    m_steps.setCommandState(true);
    // An empty path, as openProjectFile passes when no .xml file was unpacked, counts as a failed
    // read.
    const Result loaded = path.isEmpty() ? Result::failure(DocumentMessages::openFailed())
                                         : m_context.document.LoadPlayerDocument(path);
    if (!loaded) {
        // Commands over a document that cannot be read would only fail one after another.
        returnToNoProject(loaded.message());
        return false;
    }
    m_steps.showFirstAlbum();
    // A project just made or unpacked has nothing to save yet.
    setModified(false);
    return true;
}

QString ProjectController::chooseProjectToOpen() {
    // The folder is created so the dialog can start in it even on a first run.
    QDir().mkpath(m_projectDialogFolder);
    return m_context.dialogs.openFile(&m_context.window, QStringLiteral("Open"),
                                      m_projectDialogFolder, kProjectFilter);
}

void ProjectController::OpenProject() {
    m_context.songEditor.commitPending();
    const QString path = chooseProjectToOpen();
    if (path.isEmpty()) {
        return;
    }
    openChosenProject(path);
}

void ProjectController::OpenRecentProject(const QString& path) {
    m_context.songEditor.commitPending();
    // Checked before the save question, so a stale recent entry costs the open project nothing; an
    // out-of-range position gives an empty path and ends here too.
    if (!QFileInfo(path).isFile()) {
        m_context.dialogs.information(
            &m_context.window, QStringLiteral("The project file you selected does not exist!"));
        return;
    }
    openChosenProject(path);
}

void ProjectController::openChosenProject(const QString& path) {
    // The panel covers both the save question and the unpacking, and is hidden whichever way the
    // user answered.
    showWaitPanel(true);
    if (ConfirmSaveChanges()) {
        closeFromStep3();
        if (openProjectFile(path)) {
            m_with.preview.ForcePreviewRefresh();
        }
        m_steps.keepPreviewInFront();
    }
    showWaitPanel(false);
}

bool ProjectController::openProjectFile(const QString& path) {
    const AppFolders& folders = m_context.folders;
    // Both program folders are emptied before unpacking, so no file of the previous project is
    // packed into this one later.
    RemoveSaveLeftovers(path);
    ClearFolder(folders.WorkDir);
    if (!folders.ScratchDir.isEmpty()) {
        ClearFolder(folders.ScratchDir);
    }
    if (const Result unpacked = UnpackProject(path, folders.WorkDir); !unpacked) {
        returnToNoProject(unpacked.message());
        return false;
    }
    // The first .swf found becomes the preview movie.
    const QString movie = FirstMatch(folders.WorkDir, QStringLiteral("*.swf"));
    m_with.preview.setPreviewMoviePath(movie.isEmpty() ? m_with.preview.noSwfMoviePath() : movie);
    if (!loadProjectDocument(FirstMatch(folders.WorkDir, QStringLiteral("*.xml")))) {
        return false;
    }
    // Set only after a successful load, so a failed open leaves no file for Save to write to.
    m_projectFilePath = path;
    addToRecent(path);
    setModified(false);
    // An edit still pending in the song editor is discarded, not committed into the document just
    // loaded.
    m_context.songEditor.discard();
    return true;
}

// The files go, the window closes and the mark is cleared before the error shows, so no save
// question can follow.
void ProjectController::returnToNoProject(const QString& message) {
    // Nothing of a project that could not be opened stays behind to be saved or published.
    ClearFolder(m_context.folders.WorkDir);
    closeFromStep3();
    setModified(false);
    m_context.dialogs.error(&m_context.window, message);
}

void ProjectController::SaveProject() {
    if (m_context.document.documentPath().isEmpty()) {
        return;
    }
    m_context.songEditor.commitPending();
    // Empty albums are dropped before the name is asked, so they are gone even if the dialog is
    // then cancelled.
    m_steps.removeEmptyAlbums();
    // The first save of a project without a file asks for a name; a cancelled dialog writes
    // nothing and leaves the project marked modified.
    const QString path = m_projectFilePath.isEmpty() ? askProjectFileName() : m_projectFilePath;
    if (!path.isEmpty()) {
        writeProjectTo(path);
    }
}

void ProjectController::SaveProjectAs() {
    if (m_context.document.documentPath().isEmpty()) {
        return;
    }
    // A typed edit belongs in the copy being saved.
    m_context.songEditor.commitPending();
    const QString path = askProjectFileName();
    if (!path.isEmpty()) {
        writeProjectTo(path);
    }
}

QString ProjectController::askProjectFileName() {
    QDir().mkpath(m_projectDialogFolder);
    return m_context.dialogs.saveFile(&m_context.window, QStringLiteral("Save As"),
                                      m_projectDialogFolder, kProjectFilter, kProjectSuffix);
}

bool ProjectController::writeProjectTo(const QString& path) {
    const AppFolders& folders = m_context.folders;
    QWidget* window = &m_context.window;
    // Both checks run before the wait panel appears and the window is disabled, so a refusal only
    // shows its message.
    if (const Result allowed = CheckProjectFilePath(path, {folders.WorkDir, folders.ScratchDir});
        !allowed) {
        m_context.dialogs.error(window, allowed.message());
        return false;
    }
    // A document that cannot be read would be packed as it is: the save stops instead.
    if (const Result cleaned = RemoveUnreferencedMedia(m_context.document, folders.WorkDir);
        !cleaned) {
        m_context.dialogs.error(window, cleaned.message());
        return false;
    }
    showWaitPanel(true);
    // Packing runs to its end before anything else may touch the project.
    window->setEnabled(false);
    const ProjectWriteOutcome outcome =
        WriteProjectFile(folders.WorkDir, folders.ExeDir + QStringLiteral("files/publish_page.htm"),
                         path, m_with.player.size());
    // Enabled again before any error dialog, so the messages can be answered.
    window->setEnabled(true);
    if (!outcome.page) {
        // The page only helps to view a saved project; the project itself is still saved.
        m_context.dialogs.error(window, outcome.page.message());
    }
    // Only the archive decides: with it written, the path becomes current, tops the recent list
    // and the changes count as saved, even when the page failed.
    if (!outcome.archive) {
        m_context.dialogs.error(window, QStringLiteral("Error in saving project"));
    } else {
        m_projectFilePath = path;
        addToRecent(path);
        setModified(false);
    }
    showWaitPanel(false);
    return outcome.archive.ok();
}

void ProjectController::CloseProject() {
    m_context.songEditor.commitPending();
    if (!ConfirmSaveChanges()) {
        return;
    }
    closeFromStep3();
}

// Leaves the working files and m_modified as they are; callers handle both. The history goes
// first, so no undo reaches the closed document.
void ProjectController::closeFromStep3() {
    m_with.history.clear();
    m_context.document.setDocumentPath(QString());
    m_with.preview.setPreviewMoviePath(m_with.preview.noProjectMoviePath());
    m_steps.clearViews();
    m_with.preview.ForcePreviewRefresh();
    m_steps.setCommandState(false);
    m_projectFilePath.clear();
    m_steps.updateCaption();
}

void ProjectController::showWaitPanel(bool shown) {
    // repaint paints at once, because the work that follows in the same call keeps the event loop
    // from painting.
    m_with.waitPanel.setVisible(shown);
    if (shown) {
        m_with.waitPanel.repaint();
    }
}

bool ProjectController::takeStartWizardPending() {
    // Reading clears the flag, so one pending request shows the wizard at most once.
    const bool pending = m_startWizardPending;
    m_startWizardPending = false;
    return pending;
}

void ProjectController::runStartWizard() {
    WizardActions actions;
    actions.startNewProject = [this] { NewProject(); };
    actions.openRecent = [this](const QString& path) { OpenRecentProject(path); };
    actions.chooseProjectFile = [this] { return chooseProjectToOpen(); };
    actions.exitApplication = [this] {
        // The run ends as it is: no save prompt, and neither the recent list nor the settings
        // are written.
        m_exitWithoutClosing = true;
        // The flag is set before the exit call, so anything that reads exitsWithoutClosing while
        // the application ends sees it.
        m_exitApplication();
    };
    // Made for this showing only and freed when it closes.
    TfrmWizard wizard(m_context.dialogs, std::move(actions), &m_context.window);
    // The combo lists the recent projects in order, with the last one selected.
    m_recent->FillComboBox(wizard.recentCombo());
    // Blocks until the wizard closes; its actions call back into this controller meanwhile.
    wizard.exec();
}
