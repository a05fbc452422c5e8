/*
 * The main window's start-up and shut-down. The constructor runs a fixed order: the form, editors,
 * playlist and song panel, the window placement, the folders, the previews, the settings, then the
 * controllers, and last a cleared working folder and the no-project state. While m_creating is
 * true, reportSettingsWrite shows only the first refused write. The first showEvent loads the
 * languages and the recent list; each activation keeps the preview in front and may queue the
 * start wizard. closeEvent asks the project controller before shutDown, which runs once and saves
 * the recent list, the defaults and the placement before emptying the working and scratch folders.
 */
#include "shell/uMain.h"

#include <QAction>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QSettings>
#include <QTimer>

#include "app/AppTitle.h"
#include "document/PlayerDocument.h"
#include "platform/FolderOps.h"
#include "platform/UserDialogs.h"
#include "player/LivePreview.h"
#include "shell/HistoryController.h"
#include "shell/MainFrame.h"
#include "shell/MenuStyle.h"
#include "shell/OptionsController.h"
#include "shell/PreviewController.h"
#include "shell/ProjectController.h"
#include "shell/PublishingController.h"
#include "shell/Recent.h"
#include "shell/SkinsController.h"
#include "shell/SongEditorController.h"
#include "shell/SongPanel.h"
#include "ui_uMain.h"

namespace {

// The window's design-time caption; "%s" is filled with the program's name.
const QString kCaptionFormat = QStringLiteral("%s");

}  // namespace

// setUpPreview depends on this order: it needs the song editor and the playlist from the set-up
// calls and m_folders.ExeDir, so it has to run after ResolveAppFolders.
TfrmMain::TfrmMain(const FolderInputs& inputs, UserDialogs& dialogs, QWidget* parent)
    : QMainWindow(parent), ui(std::make_unique<Ui::TfrmMain>()), m_dialogs(dialogs) {
    setUpForm();
    setUpEditors();
    setUpPlaylist();
    setUpSongPanel();
    setUpFileDrops();
    setObjectName(QStringLiteral("frmMain"));
    // primaryScreen() can return null when there is no screen; placement is then left to
    // restorePlacement alone, which in any case runs after placeOnScreen.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        m_frame->placeOnScreen(screen->geometry());
    }
    m_frame->restorePlacement();
    m_folders = ResolveAppFolders(inputs);
    prepareFolders();
    setUpPreview();
    loadSettings();
    // This needs both m_previews and the Language that loadSettings has just read, so it cannot
    // move above either call.
    m_previews->live().setLanguage(m_settings.Language);
    setUpControllers();
    // Whatever an earlier run left in the working folder is discarded before any project can be
    // opened.
    ClearFolder(m_folders.WorkDir);
    enterNoProjectState();
    m_previews->applyAutoRefresh(m_settingsFile->readAutoRefresh() == 1);
    // A copy is filled, so the constant keeps its "%s"; with a title "X" the caption becomes "X".
    m_programCaption = QString(kCaptionFormat).replace(QStringLiteral("%s"), ApplicationTitle());
    updateCaption();
    // m_creating is cleared only here, so every settings refusal raised during construction is
    // folded into a single error box.
    m_creating = false;
}

void TfrmMain::setUpForm() {
    ui->setupUi(this);
    m_frame = std::make_unique<MainFrame>(*this, *ui);
    setUpToolIcons();
    setUpListMenus();
    m_menuStyle = ApplyMenuStyle(this, {QStringLiteral("miRecent")});
    // Items whose feature is not offered stay in the table but out of sight.
    ui->miImport->setVisible(false);
    ui->miLang->menuAction()->setVisible(false);
    // The recent menu starts disabled, because the list is loaded only at the first show.
    setRecentCount(0);
    connect(ui->miExit, &QAction::triggered, this, &QWidget::close);
    connect(ui->miAbout, &QAction::triggered, this, &TfrmMain::showAboutBox);
    connectHelpCommands();
    setUpKeyboard();
}

void TfrmMain::setUpListMenus() {
    // The pop-up menus mirror the Album and Song menus; their commands come with list editing.
    pmAl = new QMenu(this);
    pmAl->setObjectName(QStringLiteral("pmAl"));
    pmSg = new QMenu(this);
    pmSg->setObjectName(QStringLiteral("pmSg"));
    const auto add = [](QMenu* menu, const char* name, const char* caption) {
        QAction* item = menu->addAction(QString::fromUtf8(caption));
        item->setObjectName(QString::fromUtf8(name));
    };
    add(pmAl, "pmiAlAdd", "Add");
    add(pmAl, "pmiAlEdit", "Edit");
    add(pmAl, "pmiAlDelete", "Delete");
    add(pmAl, "pmiAlUp", "Move Up");
    add(pmAl, "pmiAlDown", "Move Down");
    add(pmAl, "pmiAlSelectAll", "Select All");
    add(pmSg, "pmiSgAddLocal", "Add local songs");
    add(pmSg, "pmiSgAddRemote", "Add remote song");
    add(pmSg, "pmiSgEdit", "Edit");
    add(pmSg, "pmiSgDelete", "Delete");
    add(pmSg, "pmiSgUp", "Move Up");
    add(pmSg, "pmiSgDown", "Move Down");
    add(pmSg, "pmiSgSelectAll", "Select All");
    // For a scroll area the position passed is in viewport coordinates, so it is mapped from the
    // viewport rather than from the list.
    connect(ui->ListAl, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { pmAl->popup(ui->ListAl->viewport()->mapToGlobal(at)); });
    connect(ui->ListSg, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { pmSg->popup(ui->ListSg->viewport()->mapToGlobal(at)); });
}

void TfrmMain::setUpPreview() {
    m_previews = std::make_unique<PreviewController>(
        m_folders.ExeDir, m_dialogs,
        PreviewController::Collaborators{*ui->SwfPlayer, *ui->sbSwfPlayer, *ui->miRefresh,
                                         *ui->miAutoRefresh, *m_songEditor, [this](bool on) {
                                             // This callback dereferences m_settingsFile, which
                                             // loadSettings creates only after setUpPreview, so it
                                             // must not run before then.
                                             m_settings.autorefresh = on ? 1 : 0;
                                             reportSettingsWrite(
                                                 m_settingsFile->writeAutoRefresh(on));
                                         }});
    shareWithButton(ui->miRefresh, ui->ToolButton8);
    PreviewController* previews = m_previews.get();
    connect(m_frame.get(), &MainFrame::pageChangedByUser, previews, &PreviewController::pageLeft);
    // A playlist change asks for the delayed refresh, while a reload request forces the preview to
    // refresh straight away.
    connect(m_playlist.get(), &PlaylistController::previewRefreshRequested, previews,
            &PreviewController::RequestPreviewRefresh);
    connect(m_playlist.get(), &PlaylistController::previewReloadRequested, previews,
            &PreviewController::ForcePreviewRefresh);
}

LivePreview& TfrmMain::preview() const {
    return m_previews->live();
}

const QString& TfrmMain::previewMoviePath() const {
    return preview().previewMoviePath();
}

bool TfrmMain::previewAutoRefresh() const {
    return preview().autoRefresh();
}

PagePreview& TfrmMain::pagePreview() const {
    return m_previews->pages();
}

void TfrmMain::RequestPreviewRefresh() {
    m_previews->RequestPreviewRefresh();
}

void TfrmMain::enterNoProjectState() {
    showPageSongs();
    // With no project open the page control is disabled and every project command is switched off,
    // leaving the song page on show.
    ui->CtrlPage->setEnabled(false);
    SetCommandState(false);
}

void TfrmMain::setRecentCount(int count) {
    ui->miRecent->menuAction()->setEnabled(count > 0);
}

void TfrmMain::showPageSongs() {
    m_frame->showPage(ui->tsSongs);
}

void TfrmMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // The rest runs only when takeFirstShow() returns true, so the languages and the recent list
    // are not loaded again on later shows.
    if (!m_frame->takeFirstShow()) {
        return;
    }
    LoadLanguages();
    m_projectController->loadRecentList();
    // Until a project is open the preview shows the placeholder movie of the language.
    m_previews->live().showPlaceholder();
}

void TfrmMain::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // ActivationChange arrives both when the window gains focus and when it loses it;
    // isActiveWindow() keeps only the gain.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        m_previews->KeepPreviewInFront();
        if (m_projectController->takeStartWizardPending()) {
            // Shown from the event loop, not from inside the activation being handled.
            QTimer::singleShot(0, m_projectController.get(), &ProjectController::runStartWizard);
        }
    }
}

void TfrmMain::prepareFolders() {
    CreateStartupFolders(m_folders);
}

void TfrmMain::loadSettings() {
    m_settingsFile = std::make_unique<AppSettingsFile>(m_folders.ConfigDir);
    // A refused create is reported but does not stop start-up; the reads below then run on
    // whatever the file holds.
    reportSettingsWrite(m_settingsFile->createIfMissing());
    m_settingsFile->readStartupValues(m_settings, DefaultFoldersFor(m_folders));
    // Corrected folder and song paths are written back at once.
    SaveDefaults();
    // Language is read after SaveDefaults, so writing the corrected defaults cannot overwrite the
    // value read here.
    m_settings.Language = m_settingsFile->readLanguage();
}

void TfrmMain::SaveDefaults() {
    reportSettingsWrite(m_settingsFile->saveDefaults(m_settings));
}

// Example: with two refused writes during construction, only the first produces a box; after
// construction every refused write produces one.
void TfrmMain::reportSettingsWrite(const Result& status) {
    if (status.ok()) {
        return;
    }
    if (m_creating) {
        if (m_settingsErrorShownWhileCreating) {
            return;
        }
        m_settingsErrorShownWhileCreating = true;
    }
    m_dialogs.error(this, status.message());
}

bool TfrmMain::closeQueryAllowsClose() {
    return m_projectController->allowClose();
}

void TfrmMain::closeEvent(QCloseEvent* event) {
    // On this path the window closes without the close query and without shutDown.
    if (m_projectController->exitsWithoutClosing()) {
        event->accept();
        return;
    }
    // After shutDown has run, a further close skips the save-changes question and closes at once.
    if (!m_shutDownDone && !closeQueryAllowsClose()) {
        event->ignore();
        return;
    }
    shutDown();
    event->accept();
}

void TfrmMain::shutDown() {
    if (m_shutDownDone) {
        return;
    }
    // The flag is set before the work starts, so a call that arrives during the shut-down returns
    // immediately.
    m_shutDownDone = true;
    // The recent list reaches the user's settings only here, at the end of a run.
    if (m_frame->shownOnce()) {
        if (const Result saved = m_projectController->recentItems()->Save(
                *TRecentItems::userStore(), TRecentItems::storeKey());
            !saved) {
            m_dialogs.error(this, saved.message());
        }
    }
    SaveDefaults();
    m_frame->rememberPlacement();
    // Commands are switched off before the working folder is emptied and the scratch folder
    // removed.
    SetCommandState(false);
    ClearFolder(m_folders.WorkDir);
    RemoveScratchDir(m_folders.ScratchDir);
}
