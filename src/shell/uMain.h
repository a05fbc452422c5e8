#pragma once

#include <QMainWindow>
#include <QString>

#include <memory>

#include "app/AppFolders.h"
#include "app/AppSettings.h"

class QAction;
class QCloseEvent;
class UserDialogs;

// The main window: owner of everything that lives for the whole run (folders, settings, preview
// state). Creating it runs the start-up work that belongs to the window; closing it runs the
// shut-down.
class TfrmMain : public QMainWindow {
    Q_OBJECT
public:
    TfrmMain(const FolderInputs& inputs, UserDialogs& dialogs, QWidget* parent = nullptr);
    ~TfrmMain() override;

    const AppFolders& folders() const { return m_folders; }
    AppSettings& settings() { return m_settings; }
    AppSettingsFile& settingsFile() { return *m_settingsFile; }
    UserDialogs& dialogs() { return m_dialogs; }
    const QString& previewMoviePath() const { return m_previewMoviePath; }
    const QString& projectDialogFolder() const { return m_projectDialogFolder; }
    bool previewAutoRefresh() const { return m_previewAutoRefresh; }

    // Writes the default-settings keys from `settings()`; a refusal is shown as an error box.
    void SaveDefaults();
    // Shows a refused settings write. While the window is being created only the first refusal
    // is shown: the later ones would repeat the same text for the same file.
    void reportSettingsWrite(const Result& status);

protected:
    void closeEvent(QCloseEvent* event) override;

private Q_SLOTS:
    void miAutoRefreshToggled(bool checked);

private:
    void createMenus();
    void prepareFolders();
    void loadSettings();
    void applyAutoRefreshSetting();
    // The close query: the save-changes prompt for an open project is asked here; without one
    // nothing stops the window from closing.
    bool closeQueryAllowsClose();
    void shutDown();

    UserDialogs& m_dialogs;
    AppFolders m_folders;
    AppSettings m_settings;
    std::unique_ptr<AppSettingsFile> m_settingsFile;
    QString m_previewMoviePath;
    QString m_projectDialogFolder;
    bool m_previewAutoRefresh = true;
    bool m_creating = true;
    bool m_settingsErrorShownWhileCreating = false;
    bool m_shutDownDone = false;
    QAction* miAutoRefresh = nullptr;
};
