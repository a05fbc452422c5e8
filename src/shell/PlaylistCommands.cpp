// The album and song commands of the playlist: add, edit, delete, move up and down, select all.
// Each changes the document (the lists follow it through their models) and then puts the
// selection where the user expects it.
#include <QAction>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QStackedWidget>
#include <QToolButton>

#include <algorithm>
#include <functional>
#include <optional>

#include "app/AppFolders.h"
#include "app/AppSettings.h"
#include "document/PlayerDocument.h"
#include "platform/UserDialogs.h"
#include "playlist/AlbumEditing.h"
#include "playlist/MediaFiles.h"
#include "playlist/SongAdding.h"
#include "playlist/SongEditing.h"
#include "shell/CommandWiring.h"
#include "shell/DocumentHistory.h"
#include "shell/MainControls.h"
#include "shell/PlaylistBox.h"
#include "shell/PlaylistController.h"
#include "shell/SongEditorController.h"
#include "ui_uMain.h"

// Pairs of a description and its pattern, all separated by |, as handed to the dialogs' openFiles
// in AddLocalSongs.
QString PlaylistController::musicFileFilter() {
    return QStringLiteral("MP3 Files (*.mp3)|*.mp3|All Files (*.*)|*.*");
}

// Each call hands ConnectCommand the menu action, the object name of the matching album pop-up
// item, a tool button or nullptr, and the function they run.
void PlaylistController::connectAlbumCommands() {
    const auto command = [this](QAction* item, const char* popUpItem, QToolButton* button,
                                const std::function<void()>& run) {
        ConnectCommand(this, item, &m_with.albumPopUp, popUpItem, button, run);
    };
    command(ui.miAlbumAdd, "pmiAlAdd", ui.albTntToolButton1, [this] { AddAlbum(); });
    command(ui.miAlbumEdit, "pmiAlEdit", nullptr, [this] { EditAlbum(); });
    command(ui.miAlbumDelete, "pmiAlDelete", ui.albTntToolButton2, [this] { DeleteAlbums(); });
    command(ui.miAlbumUp, "pmiAlUp", ui.albTntToolButton3,
            [this] { MoveAlbums(MoveDirection::Up); });
    command(ui.miAlbumDown, "pmiAlDown", ui.albTntToolButton4,
            [this] { MoveAlbums(MoveDirection::Down); });
    command(ui.miAlbumSelectAll, "pmiAlSelectAll", nullptr, [this] { SelectAllAlbums(); });
}

void PlaylistController::connectSongCommands() {
    const auto command = [this](QAction* item, const char* popUpItem, QToolButton* button,
                                const std::function<void()>& run) {
        ConnectCommand(this, item, &m_with.songPopUp, popUpItem, button, run);
    };
    command(ui.miSongAddLocal, "pmiSgAddLocal", ui.songTntToolButton9, [this] { AddLocalSongs(); });
    command(ui.miSongAddRemote, "pmiSgAddRemote", ui.songTntToolButton5,
            [this] { AddRemoteSong(); });
    // Import runs the same file chooser as Add Local Songs, but has no pop-up item or button of
    // its own.
    connect(ui.miImport, &QAction::triggered, this, &PlaylistController::AddLocalSongs);
    command(ui.miSongDelete, "pmiSgDelete", ui.songTntToolButton6, [this] { DeleteSongs(); });
    command(ui.miSongUp, "pmiSgUp", ui.songTntToolButton7,
            [this] { MoveSongs(MoveDirection::Up); });
    command(ui.miSongDown, "pmiSgDown", ui.songTntToolButton8,
            [this] { MoveSongs(MoveDirection::Down); });
    command(ui.miSongSelectAll, "pmiSgSelectAll", nullptr, [this] { SelectAllSongs(); });
    command(ui.miSongEdit, "pmiSgEdit", nullptr, [this] { EditSong(); });
}

// Pending song edits are committed first, before the step opens.
void PlaylistController::AddAlbum() {
    m_with.songEditor.commitPending();
    // The album and its default songs are one step.
    const DocumentHistory::Step step(m_with.history, QStringLiteral("Add Album"));
    const QString name = NextNewAlbumName(m_albums.lineTexts());
    if (const Result added = AppendAlbum(m_with.document, name); !added) {
        reportFailure(added.message());
        return;
    }
    Q_EMIT modified();
    // The new album is the last line. The default songs below go into m_albums.currentRow(), the
    // album ShowAlbum leaves focused.
    ShowAlbum(m_albums.count() - 1);
    // With cbdefs at 1, default songs 1 and 2 are each added, in order, when their path setting is
    // not empty.
    if (m_with.settings.cbdefs == 1) {
        for (int defaultSong : {1, 2}) {
            if (!(defaultSong == 1 ? m_with.settings.defs1 : m_with.settings.defs2).isEmpty()) {
                AddRemoteSong(defaultSong);
            }
        }
    }
    Q_EMIT previewRefreshRequested();
}

void PlaylistController::EditAlbum() {
    m_with.songEditor.commitPending();
    if (m_albums.selectedCount() == 0) {
        return;
    }
    ShowAlbum(m_albums.currentRow());
    ui.nbkEdit->setCurrentWidget(ui.pgAlbum);
    ui.edAName->setFocus();
    ui.edAName->selectAll();
}

// Nothing happens on an empty list. When a selected album holds songs the user must answer Yes;
// any other answer deletes nothing and opens no step.
void PlaylistController::DeleteAlbums() {
    m_with.songEditor.commitPending();
    if (m_albums.count() == 0) {
        return;
    }
    const QList<int> rows = m_albums.selectedRows();
    const ResultOf<bool> holdsSongs = AnyAlbumHasChildren(m_with.document, rows);
    if (!holdsSongs.ok()) {
        reportFailure(holdsSongs.message());
        return;
    }
    if (holdsSongs.value() &&
        m_with.dialogs.message(
            &m_with.dialogParent, UserDialogs::Kind::Confirmation,
            QStringLiteral("Album(s) you have selected contains songs.\r\nAre you "
                           "sure you want to delete all the selected item(s)?"),
            UserDialogs::Buttons::YesNo) != UserDialogs::Answer::Yes) {
        return;
    }
    const DocumentHistory::Step step(m_with.history, QStringLiteral("Delete Album"));
    // The free DeleteAlbums of the album editing code, not this member.
    if (const Result deleted = ::DeleteAlbums(m_with.document, rows); !deleted) {
        reportFailure(deleted.message());
        return;
    }
    Q_EMIT previewRefreshRequested();
    Q_EMIT modified();
    // Afterwards the first album is shown, or the empty state when none remain.
    if (m_albums.count() > 0) {
        ShowAlbum(0);
    } else {
        showNoAlbum();
    }
    ui.nbkEdit->setCurrentWidget(ui.pgAlbum);
}

// Shared by the album and song moves: commits pending edits, needs at least two lines, wraps the
// move in one history step and blocks the list's signals while the document moves the lines.
// Returns the moved lines' new rows, or nothing when the move failed or changed nothing.
std::optional<QList<int>> PlaylistController::moveSelectedLines(
    TPlaylistBox& list, const QString& stepText, MoveDirection direction,
    const std::function<ResultOf<QList<int>>(const QList<int>&)>& move) {
    m_with.songEditor.commitPending();
    if (list.count() < 2) {
        return std::nullopt;
    }
    const QList<int> before = list.selectedRows();
    const int focused = list.currentRow();
    const DocumentHistory::Step step(m_with.history, stepText);
    // The lines move with the document; the selection goes with its lines.
    const QSignalBlocker quiet(&list);
    const ResultOf<QList<int>> moved = move(before);
    if (!moved.ok()) {
        reportFailure(moved.message());
        return std::nullopt;
    }
    if (moved.value() == before) {
        return std::nullopt;  // the first (or last) line is among them: nothing moved
    }
    // The focus moves one row with the block and is clamped: focus 0 moving up stays 0. NoUpdate
    // leaves the selection as the model left it.
    const int offset = direction == MoveDirection::Up ? -1 : 1;
    list.setCurrentRow(std::clamp(focused + offset, 0, list.count() - 1),
                       QItemSelectionModel::NoUpdate);
    return moved.value();
}

// One moved album is shown; several only refresh the command states.
void PlaylistController::MoveAlbums(MoveDirection direction) {
    const std::optional<QList<int>> moved =
        moveSelectedLines(m_albums, QStringLiteral("Move Album"), direction,
                          [this, direction](const QList<int>& rows) {
                              return ::MoveAlbums(m_with.document, rows, direction);
                          });
    if (!moved) {
        return;
    }
    if (moved->size() == 1) {
        ShowAlbum(moved->first());
    } else {
        updateAlbumCommands();
    }
    Q_EMIT modified();
    Q_EMIT previewRefreshRequested();
}

// The focused album is shown first; select-all then runs with the list's signals blocked, so the
// command states are updated by hand.
void PlaylistController::SelectAllAlbums() {
    m_with.songEditor.commitPending();
    if (m_albums.currentRow() >= 0) {
        ShowAlbum(m_albums.currentRow());
    }
    {
        const QSignalBlocker quiet(&m_albums);
        m_albums.selectAll();
    }
    updateAlbumCommands();
}

void PlaylistController::AddRemoteSong(int defaultSong) {
    m_with.songEditor.commitPending();
    if (m_albums.count() == 0) {
        return;
    }
    const DocumentHistory::Step step(m_with.history, QStringLiteral("Add Song"));
    SongFields song;
    song.title = NextNewSongTitle(m_songs.lineTexts());
    song.file = QStringLiteral("http://");
    if (defaultSong == 1 || defaultSong == 2) {
        const QString source = defaultSong == 1 ? m_with.settings.defs1 : m_with.settings.defs2;
        // An existing file is copied into the project's music folder, and what CopyIntoProject
        // returns is stored as the song's file.
        song.file = QFileInfo(source).isFile()
                        ? CopyIntoProject(m_with.folders.WorkDir, source, MediaFolder::Music)
                        : QString();
    }
    const ResultOf<bool> added = AppendSong(m_with.document, m_albums.currentRow(), song);
    if (!added.ok()) {
        reportFailure(added.message());
        return;
    }
    Q_EMIT previewRefreshRequested();
    // The new song is the last line of the song list.
    if (m_songs.count() > 0) {
        selectOnlySong(m_songs.count() - 1);
    }
    Q_EMIT modified();
}

void PlaylistController::AddLocalSongs() {
    m_with.songEditor.commitPending();
    const QStringList files = m_with.dialogs.openFiles(&m_with.dialogParent, QStringLiteral("Open"),
                                                       m_with.settings.defmf, musicFileFilter());
    addLocalSongFiles(files);
}

// All files go into the current album as one step. On the first failure it reports and stops, and
// neither previewReloadRequested nor modified is emitted.
void PlaylistController::addLocalSongFiles(const QStringList& files) {
    if (files.isEmpty() || m_albums.count() == 0) {
        return;
    }
    const DocumentHistory::Step step(m_with.history, QStringLiteral("Add Songs"));
    for (const QString& file : files) {
        SongFields song;
        song.title = LocalSongTitle(file);
        song.file = CopyIntoProject(m_with.folders.WorkDir, file, MediaFolder::Music);
        const ResultOf<bool> added = AppendSong(m_with.document, m_albums.currentRow(), song);
        if (!added.ok()) {
            reportFailure(added.message());
            return;
        }
        // Each added song becomes the only selected line, so at the end the last file's song is
        // selected.
        selectOnlySong(m_songs.count() - 1);
    }
    Q_EMIT previewReloadRequested();
    Q_EMIT modified();
}

void PlaylistController::DeleteSongs() {
    m_with.songEditor.commitPending();
    if (m_songs.count() == 0) {
        return;
    }
    const QList<int> rows = m_songs.selectedRows();
    // Confirmation is asked only for two or more songs; a single song is deleted without asking.
    if (rows.size() >= 2 &&
        m_with.dialogs.message(
            &m_with.dialogParent, UserDialogs::Kind::Confirmation,
            QStringLiteral("This will delete multiple songs.\r\nAre you sure to proceed?"),
            UserDialogs::Buttons::YesNo) != UserDialogs::Answer::Yes) {
        return;
    }
    // Read before the delete so the same album is shown afterwards, clamped into range; with no
    // albums left that is row 0.
    const int album = m_albums.currentRow();
    const DocumentHistory::Step step(m_with.history, QStringLiteral("Delete Song"));
    const Result deleted = ::DeleteSongs(m_with.document, album, rows);
    if (!deleted) {
        reportFailure(deleted.message());
        return;
    }
    Q_EMIT modified();
    Q_EMIT previewRefreshRequested();
    ShowAlbum(std::clamp(album, 0, std::max(0, m_albums.count() - 1)));
    m_songs.setFocus();
    clearSongEditor();
    if (m_songs.count() > 0 && !rows.isEmpty()) {
        // The position of the last deleted line, or the new last line.
        selectOnlySong(std::min(rows.last(), m_songs.count() - 1));
    }
    updateSongCommands();
}

void PlaylistController::MoveSongs(MoveDirection direction) {
    // Read before the move, so the lambda moves songs of the album focused when the command ran.
    const int album = m_albums.currentRow();
    const std::optional<QList<int>> moved =
        moveSelectedLines(m_songs, QStringLiteral("Move Song"), direction,
                          [this, album, direction](const QList<int>& rows) {
                              return ::MoveSongs(m_with.document, album, rows, direction);
                          });
    if (!moved) {
        return;
    }
    // A single moved song becomes the focused line and is reported through songShown; NoUpdate
    // keeps the selection as is.
    if (moved->size() == 1) {
        m_songs.setCurrentRow(moved->first(), QItemSelectionModel::NoUpdate);
        Q_EMIT songShown(moved->first());
    }
    updateSongCommands();
    Q_EMIT modified();
    Q_EMIT previewRefreshRequested();
}

void PlaylistController::SelectAllSongs() {
    m_with.songEditor.commitPending();
    // The focused song is reported before the selection grows; -1 when no line is focused.
    Q_EMIT songShown(m_songs.currentRow());
    {
        const QSignalBlocker quiet(&m_songs);
        m_songs.selectAll();
    }
    updateSongCommands();
}

// Pending edits are not committed here; the command only switches to the song page and selects the
// title text.
void PlaylistController::EditSong() {
    if (m_songs.selectedCount() == 0) {
        return;
    }
    ui.nbkEdit->setCurrentWidget(ui.pgSong);
    songFieldEdits(ui).title->setFocus();
    songFieldEdits(ui).title->selectAll();
}
