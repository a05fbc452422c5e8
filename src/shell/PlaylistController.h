#pragma once

#include <QList>
#include <QObject>
#include <QStringList>

#include <functional>
#include <optional>

#include "platform/Result.h"

class AlbumListModel;
class PlayerDocument;
class DocumentHistory;
class QMenu;
class SongEditorController;
class SongListModel;
class TPlaylistBox;
class UserDialogs;
struct AppFolders;
struct AppSettings;
enum class MoveDirection;

namespace Ui {
class TfrmMain;
}

// The album and song lists of the "Playlist Editor" page and their commands: add, rename,
// delete, move and select albums; add, delete, move and select songs; which of them are
// offered; what a selection shows in the lists and editors; and drag and drop. The lists are
// views of models that follow the document, so a command only changes the document and then
// puts the selection where the user expects it.
class PlaylistController : public QObject {
    Q_OBJECT
public:
    // What the controller works with: the document and its history, the song editor's pending
    // edit, the default songs and the working folder, and the page's controls and commands.
    struct Context {
        PlayerDocument& document;
        DocumentHistory& history;
        UserDialogs& dialogs;
        SongEditorController& songEditor;
        const AppSettings& settings;
        const AppFolders& folders;
        QWidget& dialogParent;
        Ui::TfrmMain& form;
        QMenu& albumPopUp;
        QMenu& songPopUp;
    };
    PlaylistController(const Context& context, QObject* parent = nullptr);
    ~PlaylistController() override;

    // The filter of the dialogs that choose music files.
    static QString musicFileFilter();

    AlbumListModel& albumModel() const { return *m_albumModel; }
    SongListModel& songModel() const { return *m_songModel; }

    // The album commands.
    void AddAlbum();
    void EditAlbum();
    void DeleteAlbums();
    void MoveAlbums(MoveDirection direction);
    void SelectAllAlbums();

    // The song commands. Add remote song puts "http://" as the file, or default song 1 or 2
    // of the settings when `defaultSong` names one.
    void AddRemoteSong(int defaultSong = 0);
    void AddLocalSongs();
    // Adds these music files to the focused album as Add Local Songs does with its choice.
    void addLocalSongFiles(const QStringList& files);
    void DeleteSongs();
    void MoveSongs(MoveDirection direction);
    void SelectAllSongs();
    void EditSong();

    // Shows album `album` (selected alone): its songs and its name.
    void ShowAlbum(int album);
    // Selects song `song` alone and shows it in the song editor.
    void selectOnlySong(int song);
    // No album to show: the song list and the album name are off until an album is added.
    void showNoAlbum();
    // Empties the song editor's fields.
    void clearSongEditor();

    // The focused album and the one selected song (-1: none or several).
    struct Place {
        int album = -1;
        int song = -1;
    };
    Place place() const;
    // Shows an album again after the clean-up before Save and Publish removed albums: the one
    // that was focused, at its new position, with its song, or its nearest neighbour.
    void reselectAfterCleanUp(const Place& place, const QList<int>& removed);
    // Shows the document again after Undo or Redo, near the place the lists showed before.
    void showRestored(const Place& place);

Q_SIGNALS:
    // Song `song` of the focused album should fill the song editor (-1: none).
    void songShown(int song);
    // A command changed the project.
    void modified();
    // The preview should reread the document soon, or at once.
    void previewRefreshRequested();
    void previewReloadRequested();

private:
    void connectLists();
    void connectDrags();
    void connectAlbumCommands();
    void connectSongCommands();
    void offerSelectAll();
    void setAlbumDimming(bool dimmed);
    void selectOnlyAlbum(int album);
    void albumSelectionChanged();
    void songSelectionChanged();
    void updateAlbumCommands();
    void updateSongCommands();
    void showSeveralAlbums();
    void albumDragFinished();
    void songDragFinished();
    void songsDroppedOnAlbum(int firstMoved);
    void reportFailure(const QString& message);
    // Moves the selected lines of `list` one place through `move` as one step called
    // `stepText`; the focus goes one line the same way. The new rows, or none when nothing moved.
    std::optional<QList<int>> moveSelectedLines(
        TPlaylistBox& list, const QString& stepText, MoveDirection direction,
        const std::function<ResultOf<QList<int>>(const QList<int>&)>& move);

    const Context m_with;
    Ui::TfrmMain& ui;
    TPlaylistBox& m_albums;
    TPlaylistBox& m_songs;
    AlbumListModel* m_albumModel;
    SongListModel* m_songModel;
};
