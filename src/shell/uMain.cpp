#include "shell/uMain.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenu>
#include <QMenuBar>

#include "app/AppTitle.h"
#include "platform/UserDialogs.h"
#include "shell/FolderOps.h"

namespace {

// The window's design-time caption; "%s" is filled with the program's name.
const QString kCaptionFormat = QStringLiteral("%s");

}  // namespace

TfrmMain::TfrmMain(const FolderInputs& inputs, UserDialogs& dialogs, QWidget* parent)
    : QMainWindow(parent), m_dialogs(dialogs) {
    setObjectName(QStringLiteral("frmMain"));
    createMenus();
    m_folders = ResolveAppFolders(inputs);
    prepareFolders();
    m_previewMoviePath.clear();
    loadSettings();
    // Project dialogs start in the installation's project folder; whatever an earlier run left
    // in the working folder is discarded before any project can be opened.
    m_projectDialogFolder = m_folders.ProjectDir;
    ClearFolder(m_folders.WorkDir);
    applyAutoRefreshSetting();
    setWindowTitle(QString(kCaptionFormat).replace(QStringLiteral("%s"), ApplicationTitle()));
    m_creating = false;
}

TfrmMain::~TfrmMain() = default;

void TfrmMain::createMenus() {
    QMenu* view = menuBar()->addMenu(tr("&View"));
    view->setObjectName(QStringLiteral("mnView"));
    miAutoRefresh = view->addAction(QStringLiteral("&Auto-Refresh"));
    miAutoRefresh->setObjectName(QStringLiteral("miAutoRefresh"));
    miAutoRefresh->setCheckable(true);
    connect(miAutoRefresh, &QAction::toggled, this, &TfrmMain::miAutoRefreshToggled);
}

void TfrmMain::prepareFolders() {
    CreateStartupFolders(m_folders);
}

void TfrmMain::loadSettings() {
    m_settingsFile = std::make_unique<AppSettingsFile>(m_folders.ExeDir);
    reportSettingsWrite(m_settingsFile->createIfMissing());
    m_settingsFile->readStartupValues(m_settings, DefaultFoldersFor(m_folders.ExeDir));
    // Corrected folder and song paths are written back at once.
    SaveDefaults();
    m_settings.Language = m_settingsFile->readLanguage();
}

void TfrmMain::applyAutoRefreshSetting() {
    const bool on = m_settingsFile->readAutoRefresh() == 1;
    {
        const QSignalBlocker quiet(miAutoRefresh);
        miAutoRefresh->setChecked(on);
    }
    // The toggle handler runs once so the normalised value (1 or 0) is written back.
    miAutoRefreshToggled(on);
}

void TfrmMain::miAutoRefreshToggled(bool checked) {
    m_previewAutoRefresh = checked;
    m_settings.autorefresh = checked ? 1 : 0;
    reportSettingsWrite(m_settingsFile->writeAutoRefresh(checked));
}

void TfrmMain::SaveDefaults() {
    reportSettingsWrite(m_settingsFile->saveDefaults(m_settings));
}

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
    return true;
}

void TfrmMain::closeEvent(QCloseEvent* event) {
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
    m_shutDownDone = true;
    SaveDefaults();
    ClearFolder(m_folders.WorkDir);
}
