#pragma once

#include <QMainWindow>
#include <QRect>
#include <QString>

#include <memory>

#include "app/AppFolders.h"
#include "app/AppSettings.h"

class QCloseEvent;
class QMenu;
class LivePreview;
class QProxyStyle;
class UserDialogs;

namespace Ui {
class TfrmMain;
}

// The main window: owner of everything that lives for the whole run (folders, settings, preview
// state) and of the form with the command table. Creating it runs the start-up work that belongs
// to the window; closing it runs the shut-down.
class TfrmMain : public QMainWindow {
    Q_OBJECT
public:
    TfrmMain(const FolderInputs& inputs, UserDialogs& dialogs, QWidget* parent = nullptr);
    ~TfrmMain() override;

    const AppFolders& folders() const { return m_folders; }
    AppSettings& settings() { return m_settings; }
    AppSettingsFile& settingsFile() { return *m_settingsFile; }
    UserDialogs& dialogs() { return m_dialogs; }
    const QString& previewMoviePath() const;
    const QString& projectDialogFolder() const { return m_projectDialogFolder; }
    bool previewAutoRefresh() const;
    // The live preview: its movie, its refresh timer and the skin layout.
    LivePreview& preview() const { return *m_preview; }
    // Reload the preview one second after the first request (only while auto-refresh is on).
    void RequestPreviewRefresh();
    // Reload the preview one second from now whatever auto-refresh says.
    void ForcePreviewRefresh();
    // The form's controls, for the collaborators that carry out the commands.
    Ui::TfrmMain& form() const { return *ui; }

    // Writes the default-settings keys from `settings()`; a refusal is shown as an error box.
    void SaveDefaults();
    // Shows a refused settings write. While the window is being created only the first refusal
    // is shown: the later ones would repeat the same text for the same file.
    void reportSettingsWrite(const Result& status);

    // Switches every project command, the preview, the page control, the lists and the editors
    // on or off together, by whether a project is open.
    void SetCommandState(bool projectOpen);
    // Sizes and places the window for a screen of this geometry (done at creation for the
    // primary screen).
    void placeOnScreen(const QRect& screen);
    // Gives the preview the keyboard focus when it can take it and repaints its scroll box.
    void KeepPreviewInFront();
    // "Open Recent" is offered only when there is something to open.
    void setRecentCount(int count);

    // A typed edit in one of the editors that has not been written to the document yet.
    bool editPending() const { return m_editPending; }
    void setEditPending(bool pending) { m_editPending = pending; }

Q_SIGNALS:
    // The preview should reload soon (several requests within a moment become one reload).
    void previewRefreshRequested();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private Q_SLOTS:
    void miAutoRefreshToggled(bool checked);
    void pageChanged();
    void showAboutBox();

private:
    void setUpForm();
    void setUpSplitters();
    void applyEditHeight();
    void setUpToolIcons();
    void setUpListMenus();
    void connectHelpCommands();
    void setUpPreview();
    void enterNoProjectState();
    void showPageSongs();
    void colourListsAndEditors(bool projectOpen);
    void prepareFolders();
    void loadSettings();
    void applyAutoRefreshSetting();
    // The close query: the save-changes prompt for an open project is asked here; without one
    // nothing stops the window from closing.
    bool closeQueryAllowsClose();
    void shutDown();

    std::unique_ptr<Ui::TfrmMain> ui;
    QProxyStyle* m_menuStyle = nullptr;
    QMenu* pmAl = nullptr;
    QMenu* pmSg = nullptr;
    UserDialogs& m_dialogs;
    AppFolders m_folders;
    AppSettings m_settings;
    std::unique_ptr<AppSettingsFile> m_settingsFile;
    LivePreview* m_preview = nullptr;
    QString m_projectDialogFolder;
    bool m_creating = true;
    bool m_settingsErrorShownWhileCreating = false;
    bool m_shutDownDone = false;
    bool m_editPending = false;
    bool m_switchingPagesInCode = false;
    bool m_firstShowDone = false;
    // The edit area's height chosen by the placement, kept until the user drags the splitter.
    int m_editHeight = 0;
};
