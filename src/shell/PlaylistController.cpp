// The album and song lists: what a selection shows, the enabling of the album and song
// commands, and what the window does around a drag. The commands are in PlaylistCommands.cpp.
#include "shell/PlaylistController.h"
#include "shell/MainControls.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QToolButton>

#include <algorithm>

#include "document/PlayerDocument.h"
#include "platform/UserDialogs.h"
#include "playlist/CommandEnabling.h"
#include "playlist/PlaylistModels.h"
#include "shell/DocumentHistory.h"
#include "shell/EditorColours.h"
#include "shell/PlaylistBox.h"
#include "shell/SongEditorController.h"
#include "ui_uMain.h"

PlaylistController::PlaylistController(const Context& context, QObject* parent)
    : QObject(parent),
      m_with(context),
      ui(context.form),
      m_albums(*context.form.ListAl),
      m_songs(*context.form.ListSg),
      m_albumModel(new AlbumListModel(context.document, this)),
      m_songModel(new SongListModel(context.document, this)) {
    m_albums.setModel(m_albumModel);
    m_songs.setModel(m_songModel);
    connectLists();
    connectDrags();
    connectAlbumCommands();
    connectSongCommands();
    offerSelectAll();
}

PlaylistController::~PlaylistController() {
    // The lists outlive this controller (they are the window's children) and may still announce
    // a selection while the window goes; nothing here may hear it.
    m_albums.disconnect(this);
    m_songs.disconnect(this);
}

void PlaylistController::connectLists() {
    connect(&m_albums, &TPlaylistBox::itemSelectionChanged, this,
            &PlaylistController::albumSelectionChanged);
    connect(&m_songs, &TPlaylistBox::itemSelectionChanged, this,
            &PlaylistController::songSelectionChanged);
    // Each change made through a model is one step of the edit history.
    const auto oneStep = [this](const QString& text, const std::function<void()>& change) {
        const DocumentHistory::Step step(m_with.history, text);
        change();
    };
    for (PlaylistListModel* model :
         std::initializer_list<PlaylistListModel*>{m_albumModel, m_songModel}) {
        model->setStepRunner(oneStep);
        connect(model, &PlaylistListModel::editFailed, this, &PlaylistController::reportFailure);
    }
}

void PlaylistController::connectDrags() {
    connect(&m_albums, &TPlaylistBox::dragFinished, this, &PlaylistController::albumDragFinished);
    connect(&m_songs, &TPlaylistBox::dragFinished, this, &PlaylistController::songDragFinished);
    connect(&m_albums, &TPlaylistBox::linesDroppedOnRow, this,
            [this](TPlaylistBox* source, int, int firstRow) {
                if (source == &m_songs) {
                    songsDroppedOnAlbum(firstRow);
                }
            });
}

void PlaylistController::offerSelectAll() {
    // "Select All" is offered only while something is left to select.
    const auto offer = [this](QMenu* menu, TPlaylistBox* list, QAction* selectAll) {
        connect(menu, &QMenu::aboutToShow, this, [list, selectAll] {
            selectAll->setEnabled(list->selectedCount() < list->count());
        });
    };
    offer(&m_with.albumPopUp, &m_albums,
          m_with.albumPopUp.findChild<QAction*>(QStringLiteral("pmiAlSelectAll")));
    offer(&m_with.songPopUp, &m_songs,
          m_with.songPopUp.findChild<QAction*>(QStringLiteral("pmiSgSelectAll")));
    offer(ui.mnAlbum, &m_albums, ui.miAlbumSelectAll);
    offer(ui.mnSong, &m_songs, ui.miSongSelectAll);
}

void PlaylistController::reportFailure(const QString& message) {
    m_with.dialogs.error(&m_with.dialogParent, message);
}

void PlaylistController::setAlbumDimming(bool dimmed) {
    // While the user works in the song list the album selection is drawn in grey.
    QPalette palette = m_albums.palette();
    const QPalette standard = QApplication::palette(&m_albums);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Highlight,
                         dimmed ? kSilver : standard.color(group, QPalette::Highlight));
        palette.setColor(
            group, QPalette::HighlightedText,
            dimmed ? QColor(Qt::black) : standard.color(group, QPalette::HighlightedText));
    }
    m_albums.setPalette(palette);
}

void PlaylistController::selectOnlyAlbum(int album) {
    const QSignalBlocker quiet(&m_albums);
    m_albums.clearSelection();
    m_albums.setCurrentRow(album, QItemSelectionModel::ClearAndSelect);
}

void PlaylistController::selectOnlySong(int song) {
    {
        const QSignalBlocker quiet(&m_songs);
        m_songs.clearSelection();
        m_songs.setCurrentRow(song, QItemSelectionModel::ClearAndSelect);
    }
    songSelectionChanged();
}

void PlaylistController::ShowAlbum(int album) {
    m_with.songEditor.commitPending();
    setAlbumDimming(false);
    if (m_albums.selectedRows() != QList<int>{album}) {
        selectOnlyAlbum(album);
    }
    if (m_albums.selectedCount() == 1) {
        m_songs.setEnabled(true);
        ui.panAlbumSettings->setEnabled(true);
        SetBaseColour(&m_songs, StandardBase(&m_songs));
        SetBaseColour(ui.edAName, StandardBase(ui.edAName));
        ui.nbkEdit->setCurrentWidget(ui.pgAlbum);
        // A document that cannot be read is reported; the lists keep what they show.
        if (const Result readable = m_with.document.load(LoadMessage::Open); !readable) {
            reportFailure(readable.message());
            return;
        }
        {
            const QSignalBlocker quiet(&m_songs);
            m_songModel->setAlbum(album);
            // The last song has the focus but is not selected.
            if (m_songs.count() > 0) {
                m_songs.setCurrentRow(m_songs.count() - 1, QItemSelectionModel::NoUpdate);
            }
        }
        ui.edAName->setText(m_albumModel->lines().value(album));
    }
    updateSongCommands();
    updateAlbumCommands();
}

void PlaylistController::showNoAlbum() {
    // Without albums there is no song list and no name to edit until an album is added.
    {
        const QSignalBlocker quiet(&m_songs);
        m_songModel->setAlbum(-1);
    }
    m_songs.setEnabled(false);
    ui.panAlbumSettings->setEnabled(false);
    ui.edAName->clear();
    SetBaseColour(&m_songs, kSilver);
    SetBaseColour(ui.edAName, kSilver);
    updateAlbumCommands();
    updateSongCommands();
}

PlaylistController::Place PlaylistController::place() const {
    const QList<int> songs = m_songs.selectedRows();
    return {m_albums.currentRow(), songs.size() == 1 ? songs.first() : -1};
}

void PlaylistController::reselectAfterCleanUp(const Place& place, const QList<int>& removed) {
    if (m_albums.count() == 0) {
        showNoAlbum();
        return;
    }
    const auto before = std::count_if(removed.cbegin(), removed.cend(),
                                      [&place](int row) { return row < place.album; });
    ShowAlbum(std::clamp(std::max(place.album, 0) - int(before), 0, m_albums.count() - 1));
    // The song the user was on is shown again when its album is still there.
    if (place.album >= 0 && !removed.contains(place.album) && place.song >= 0 &&
        place.song < m_songs.count()) {
        selectOnlySong(place.song);
    }
}

void PlaylistController::showRestored(const Place& place) {
    if (m_albums.count() == 0) {
        showNoAlbum();
        return;
    }
    ShowAlbum(std::clamp(place.album, 0, m_albums.count() - 1));
    if (place.song >= 0 && place.song < m_songs.count()) {
        selectOnlySong(place.song);
    }
}

void PlaylistController::albumSelectionChanged() {
    const QList<int> rows = m_albums.selectedRows();
    if (rows.size() == 1) {
        ShowAlbum(rows.first());
        return;
    }
    updateAlbumCommands();
}

void PlaylistController::songSelectionChanged() {
    const QList<int> rows = m_songs.selectedRows();
    if (!rows.isEmpty()) {
        setAlbumDimming(true);
    }
    if (rows.size() == 1) {
        Q_EMIT songShown(rows.first());
    }
    updateSongCommands();
}

void PlaylistController::updateAlbumCommands() {
    const ListCommandState state =
        ListCommandEnabling(PlaylistKind::Albums, m_albums.count(), m_albums.selectedRows());
    ui.miAlbumAdd->setEnabled(state.add);
    ui.miAlbumDelete->setEnabled(state.remove);
    ui.miAlbumEdit->setEnabled(state.edit);
    ui.miAlbumUp->setEnabled(state.moveUp);
    ui.miAlbumDown->setEnabled(state.moveDown);
    if (state.editorShowsLine) {
        SetBaseColour(ui.edAName, StandardBase(ui.edAName));
    }
    if (state.multipleSelected) {
        showSeveralAlbums();
    }
}

void PlaylistController::showSeveralAlbums() {
    // Several albums have no one name and no one song list to show.
    ui.edAName->clear();
    SetBaseColour(ui.edAName, kSilver);
    ui.panAlbumSettings->setEnabled(false);
    {
        const QSignalBlocker quiet(&m_songs);
        m_songModel->setAlbum(-1);
    }
    m_songs.setEnabled(false);
    SetBaseColour(&m_songs, kSilver);
    updateSongCommands();
}

void PlaylistController::updateSongCommands() {
    const ListCommandState state = ListCommandEnabling(PlaylistKind::Songs, m_songs.count(),
                                                       m_songs.selectedRows(), m_songs.isEnabled());
    for (QAction* add : {ui.miSongAddLocal, ui.miSongAddRemote, ui.miImport}) {
        add->setEnabled(state.add);
    }
    ui.miSongDelete->setEnabled(state.remove);
    ui.miSongEdit->setEnabled(state.edit);
    ui.miSongUp->setEnabled(state.moveUp);
    ui.miSongDown->setEnabled(state.moveDown);
    const SongFieldEdits song = songFieldEdits(ui);
    const QList<QWidget*> songFields = {song.title, song.composer, song.file, song.picture,
                                        ui.edComment};
    if (state.editorShowsLine) {
        ui.panSongSettings->setEnabled(true);
        for (QWidget* field : songFields) {
            SetBaseColour(field, StandardBase(field));
        }
    }
    if (state.multipleSelected) {
        ui.panSongSettings->setEnabled(false);
        for (QWidget* field : songFields) {
            SetBaseColour(field, kSilver);
        }
        clearSongEditor();
    }
}

void PlaylistController::clearSongEditor() {
    const SongFieldEdits song = songFieldEdits(ui);
    for (QLineEdit* field :
         {song.title, song.composer, song.file, song.picture, ui.edPurchaseLink}) {
        field->clear();
    }
    ui.edComment->clear();
}

void PlaylistController::albumDragFinished() {
    // The album model has written the new order (one step); the selection moved with the lines.
    const QList<int> rows = m_albums.selectedRows();
    if (rows.size() == 1) {
        ShowAlbum(rows.first());
    } else {
        updateAlbumCommands();
    }
    Q_EMIT modified();
    Q_EMIT previewRefreshRequested();
}

void PlaylistController::songDragFinished() {
    // A drag that went over the album list may have marked a target there.
    selectOnlyAlbum(m_albums.currentRow());
    if (m_songs.currentRow() >= 0) {
        m_songs.selectionModel()->select(m_songs.currentIndex(), QItemSelectionModel::Select);
        Q_EMIT songShown(m_songs.currentRow());
    }
    Q_EMIT modified();
    Q_EMIT previewRefreshRequested();
}

void PlaylistController::songsDroppedOnAlbum(int firstMoved) {
    // The view stays on the source album, on the song before the first one that left.
    ShowAlbum(m_songModel->album() >= 0 ? m_songModel->album() : m_albums.currentRow());
    if (m_songs.count() > 0) {
        selectOnlySong(std::clamp(firstMoved - 1, 0, m_songs.count() - 1));
    }
    Q_EMIT modified();
    Q_EMIT previewRefreshRequested();
}
