#pragma once

#include <QMainWindow>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

#include "app/AppFolders.h"
#include "app/AppSettings.h"
#include "document/PlayerDocumentView.h"
#include "shell/PlaylistController.h"

class QCloseEvent;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
enum class MediaFolder;
enum class DropPlace;
class QMenu;
class HistoryController;
class LivePreview;
class MainFrame;
class PagePreview;
class PlayerDocument;
class PreviewController;
class QProxyStyle;
class SkinChooser;
class OptionsController;
class ProjectController;
class PublishingController;
class SkinsController;
class SongEditorController;
class SongPanel;
class DocumentHistory;
class TRecentItems;
struct LanguageEntry;
class UserDialogs;

namespace Ui {
class TfrmMain;
}

// The main window: owner of everything that lives for the whole run (folders, settings), of the
// form with the command table, and of one object per concern: the frame, the previews, the edit
// history and the command controllers. Creating it runs the start-up work that belongs to the
// window; closing it runs the shut-down.
class TfrmMain : public QMainWindow, public PlayerDocumentView {
    Q_OBJECT
public:
    TfrmMain(const FolderInputs& inputs, UserDialogs& dialogs, QWidget* parent = nullptr);
    ~TfrmMain() override;

    const AppFolders& folders() const { return m_folders; }
    AppSettings& settings() { return m_settings; }
    AppSettingsFile& settingsFile() { return *m_settingsFile; }
    UserDialogs& dialogs() { return m_dialogs; }
    const QString& projectDialogFolder() const;
    // Size and place, splitters and pages.
    MainFrame& frame() const { return *m_frame; }
    // The live preview and the pages shown in the user's browser, and when they reload.
    PreviewController& previews() const { return *m_previews; }
    // The live preview: its movie, its refresh timer and the skin layout.
    LivePreview& preview() const;
    const QString& previewMoviePath() const;
    bool previewAutoRefresh() const;
    // Shows pages in the user's browser from the preview server.
    PagePreview& pagePreview() const;
    // Reload the preview one second after the first request (only while auto-refresh is on).
    void RequestPreviewRefresh();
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
    // "Open Recent" is offered only when there is something to open.
    void setRecentCount(int count);

    // The pending edit of the editors, committed before every command.
    SongEditorController& songEditor() const { return *m_songEditor; }

    // The project: its player data document in the working folder (empty path while no project
    // is open), the project file it was opened from or last saved to, and whether it has
    // changes not yet packed into that file.
    PlayerDocument& document() const { return *m_document; }
    const QString& documentPath() const;
    const QString& projectFilePath() const;
    bool isModified() const;
    // The one place the modified flag is set: every editing operation calls it after changing
    // the document or the working folder, the project commands clear it. The caption's unsaved
    // mark follows it. False also marks the state now on disk as the saved one, so that undoing
    // back to it clears the flag again.
    void setModified(bool modified = true);
    // Undo and Redo of every change to the document.
    DocumentHistory& history() const;
    // The recent projects; read from the user's settings when the window is first shown.
    TRecentItems* recentItems() const;

    // Where New gets its skin from (the skin gallery, or a test's script).
    void setSkinChooser(SkinChooser* chooser);
    // Set once per run by the start-up: the first activation shows the start wizard.
    void setStartWizardPending(bool pending);
    // What the start wizard's "Exit" does; by default the application ends at once.
    void setApplicationExit(std::function<void()> exit);

    // The controllers that carry out the commands, one per concern; a test runs a command
    // through them as its menu item does.
    ProjectController& projects() const { return *m_projectController; }
    PublishingController& publishing() const { return *m_publishingController; }
    SkinsController& skins() const { return *m_skinsController; }
    HistoryController& edits() const { return *m_historyController; }
    // Opens a project handed in from outside the menus (a file dropped on the window, or one a
    // second launch hands over), as opening a recent project does: the save-changes question
    // first, then the usual messages for a missing or broken file.
    void openProjectFromOutside(const QString& path);

    // The album and song lists and their commands.
    PlaylistController& playlist() const { return *m_playlist; }

    // Localisation: the texts of the current language on every window.
    void LoadLanguages();
    void SelectLanguage(int position);
    void CopyContextCaptions();

    // Writes the six link-button boxes into the document, whatever the pending edit flag says.
    void WriteButtonLinks();
    // Opens the player options dialog on `page` and writes its values back on OK.
    void openPlayerOptions(int page);

    // Shows album `album` (selected alone): its songs and its name.
    void ShowAlbum(int album) { m_playlist->ShowAlbum(album); }
    // Fills the song editor from song `song` of the focused album.
    void ShowSong(int song);

    // PlayerDocumentView: the lists and editors follow the document.
    void clearDocumentViews() override;
    void setSkinId(const QString& skinId) override;
    void showOption(const QString& id, const QString& value) override;
    void showCaption(const QString& id, const QString& text) override;
    void showButton(int number, const QString& text, const QString& link, bool display) override;
    void requestPreviewRefresh() override;
    void applySkinType(const QString& type) override;
    void documentChanged() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private Q_SLOTS:
    void showAboutBox();

private:
    void setUpForm();
    void setUpToolIcons();
    void setUpListMenus();
    void connectHelpCommands();
    // The tool button shows and runs `command` itself; its designed hint becomes the command's
    // tool tip, where translations put it too.
    static void shareWithButton(QAction* command, QToolButton* button);
    void setUpKeyboard();
    void setUpPreview();
    void enterNoProjectState();
    void showPageSongs();
    void colourListsAndEditors(bool projectOpen);
    void prepareFolders();
    void loadSettings();
    // The close query: the save-changes prompt for an open project is asked here; without one
    // nothing stops the window from closing.
    bool closeQueryAllowsClose();
    void shutDown();

    // Caption and dropped files, in uMainFrame.cpp.
    void updateCaption();
    void setUpFileDrops();
    void takeFileDrop(const QList<QUrl>& urls, DropPlace place);

    // The document side of the lists and editors, in uMainDocument.cpp.
    void setUpEditors();
    void setUpPlaylist();
    // The focused album and the one selected song (-1: none or several).
    using PlaylistPlace = PlaylistController::Place;
    PlaylistPlace playlistPlace() const { return m_playlist->place(); }
    // Shows an album again after the clean-up before Save and Publish removed albums.
    void reselectAlbumAfterCleanUp(const PlaylistPlace& place, const QList<int>& removed) {
        m_playlist->reselectAfterCleanUp(place, removed);
    }
    QList<QLineEdit*> committableEditors() const;
    void setUpHistory();

    // The Language menu, in uMainLanguage.cpp.
    void fillLanguageMenu(const QList<LanguageEntry>& languages);
    void checkLanguageItem(int position);

    // The song page, in uMainSongs.cpp.
    void setUpSongPanel();

    std::unique_ptr<Ui::TfrmMain> ui;
    QProxyStyle* m_menuStyle = nullptr;
    QMenu* pmAl = nullptr;
    QMenu* pmSg = nullptr;
    UserDialogs& m_dialogs;
    AppFolders m_folders;
    AppSettings m_settings;
    std::unique_ptr<AppSettingsFile> m_settingsFile;
    bool m_creating = true;
    bool m_settingsErrorShownWhileCreating = false;
    bool m_shutDownDone = false;
    std::unique_ptr<MainFrame> m_frame;
    std::unique_ptr<PreviewController> m_previews;
    std::unique_ptr<PlayerDocument> m_document;
    // Declared after the document it writes to, so it goes first.
    std::unique_ptr<SongEditorController> m_songEditor;
    // Declared after the document and the song editor it works with, so it goes before them.
    std::unique_ptr<HistoryController> m_historyController;
    // Declared after the document, the song editor, the history and the settings it works with,
    // so it goes before them.
    std::unique_ptr<PlaylistController> m_playlist;
    // The caption without a project: the program's, or the language file's.
    QString m_programCaption;
    // The skin shows song pictures; without that the picture's Local and Remote do nothing.
    std::unique_ptr<SongPanel> m_songPanel;

    // The controllers, one per concern, in uMainControllers.cpp. The destructor resets them
    // first, each before the ones it uses, while the document, the song editor and the
    // settings they were handed still exist.
    void setUpControllers();
    // Before Save and Publish: empty albums go, and the lists show the album that was focused.
    void removeEmptyAlbums();
    void setSongPictureSupported(bool supported);
    std::unique_ptr<OptionsController> m_optionsController;
    std::unique_ptr<SkinsController> m_skinsController;
    std::unique_ptr<PublishingController> m_publishingController;
    // New puts the default songs of the settings into the first album, unmodified.
    void addDefaultSongs();
    std::unique_ptr<ProjectController> m_projectController;
};
