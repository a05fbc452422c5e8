// The album and song lists: showing the focused album and song, what a selection of several
// lines does to the editors, the enabling of the album and song commands, and drag and drop.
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
#include "playlist/AlbumEditing.h"
#include "playlist/CommandEnabling.h"
#include "playlist/SongEditing.h"
#include "shell/DocumentHistory.h"
#include "shell/EditorColours.h"
#include "shell/PlaylistBox.h"
#include "shell/SongEditorController.h"
#include "shell/uMain.h"
#include "ui_uMain.h"

// Connects both lists' selection changes and finished drags to the handlers below, and lets songs
// dragged over the album list pick an album as their target. It should run only once, because
// every connect here is a plain one and a second call would make each handler run twice.
void TfrmMain::setUpLists() {
    connect(ui->ListAl, &QListWidget::itemSelectionChanged, this, &TfrmMain::albumSelectionChanged);
    connect(ui->ListSg, &QListWidget::itemSelectionChanged, this, &TfrmMain::songSelectionChanged);
    connect(ui->ListAl, &TPlaylistBox::dragFinished, this, &TfrmMain::applyAlbumDrag);
    connect(ui->ListSg, &TPlaylistBox::dragFinished, this, &TfrmMain::applySongDrag);
    connect(ui->ListAl, &TPlaylistBox::dragHoversRow, this, [this](TPlaylistBox* source, int row) {
        // Only a drag that starts in the song list marks an album. While the mouse is over the
        // album that is already current, -1 is passed instead of that row.
        if (source == ui->ListSg) {
            // The album under the mouse is the target; the focus stays on the source.
            ui->ListAl->markDropTarget(row == ui->ListAl->currentRow() ? -1 : row);
        }
    });
    connect(ui->ListAl, &TPlaylistBox::linesDroppedOnRow, this,
            [this](TPlaylistBox* source, int row) {
                // A drop from the song list on an album row moves the selected songs there. Drops
                // from any other source are ignored here.
                if (source == ui->ListSg) {
                    dropSongsOnAlbum(row);
                }
            });
    // "Select All" is offered only while something is left to select.
    const auto offerSelectAll = [this](QMenu* menu, QListWidget* list, const QString& item) {
        // The check runs each time the menu opens, so it matches the selection at that moment. The
        // action is looked up by object name inside the pop-up, and nothing happens if the menu
        // has no such child.
        connect(menu, &QMenu::aboutToShow, this, [menu, list, item] {
            if (auto* selectAll = menu->findChild<QAction*>(item)) {
                // For example, 3 of 3 rows selected disables it and 2 of 3 enables it. An empty
                // list gives 0 < 0, so it is disabled too.
                selectAll->setEnabled(list->selectedItems().size() < list->count());
            }
        });
    };
    offerSelectAll(pmAl, ui->ListAl, QStringLiteral("pmiAlSelectAll"));
    offerSelectAll(pmSg, ui->ListSg, QStringLiteral("pmiSgSelectAll"));
    // The menu bar's Select All items are separate actions from the pop-up ones, so they need
    // their own checks.
    connect(ui->mnAlbum, &QMenu::aboutToShow, this, [this] {
        ui->miAlbumSelectAll->setEnabled(ui->ListAl->selectedItems().size() < ui->ListAl->count());
    });
    connect(ui->mnSong, &QMenu::aboutToShow, this, [this] {
        ui->miSongSelectAll->setEnabled(ui->ListSg->selectedItems().size() < ui->ListSg->count());
    });
}

// Rewrites the highlight and highlighted-text colours of the album list for both the active and
// the inactive group. Undimming copies the colours back from the application palette for this
// widget.
void TfrmMain::setAlbumDimming(bool dimmed) {
    // While the user works in the song list the album selection is drawn in grey.
    QPalette palette = ui->ListAl->palette();
    const QPalette standard = QApplication::palette(ui->ListAl);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Highlight,
                         dimmed ? kSilver : standard.color(group, QPalette::Highlight));
        palette.setColor(
            group, QPalette::HighlightedText,
            dimmed ? QColor(Qt::black) : standard.color(group, QPalette::HighlightedText));
    }
    ui->ListAl->setPalette(palette);
}

// Selects exactly one album while itemSelectionChanged is blocked, so albumSelectionChanged and
// ShowAlbum are not entered again. The blocker lifts when the function returns.
void TfrmMain::selectOnlyAlbum(int album) {
    const QSignalBlocker quiet(ui->ListAl);
    ui->ListAl->clearSelection();
    ui->ListAl->setCurrentRow(album, QItemSelectionModel::ClearAndSelect);
}

// Pending song edits are committed first, because the song list is about to be rebuilt and the
// edited song would no longer be shown.
void TfrmMain::ShowAlbum(int album) {
    m_songEditor->commitPending();
    setAlbumDimming(false);
    // Reselects only when the selection is not exactly this row, for example {1, 3} or {} when
    // album is 1.
    if (ui->ListAl->selectedRows() != QList<int>{album}) {
        selectOnlyAlbum(album);
    }
    // If exactly one item is not selected afterwards, for instance because the row is out of
    // range, the page is left as it is and only the commands are updated.
    if (ui->ListAl->selectedItems().size() == 1) {
        ui->ListSg->setEnabled(true);
        ui->panAlbumSettings->setEnabled(true);
        SetBaseColour(ui->ListSg, StandardBase(ui->ListSg));
        SetBaseColour(ui->edAName, StandardBase(ui->edAName));
        ui->nbkEdit->setCurrentWidget(ui->pgAlbum);
        // A failed read returns before the command enabling at the end of this method.
        const DocumentResult<QStringList> titles = m_document->songTitles(album);
        if (!titles.ok()) {
            m_dialogs.error(this, titles.status.message());
            return;
        }
        {
            // Blocked so that rebuilding the list does not run songSelectionChanged, which would
            // dim the album list or show a song.
            const QSignalBlocker quiet(ui->ListSg);
            ui->ListSg->clear();
            ui->ListSg->addItems(titles.value);
            // The last song has the focus but is not selected.
            if (ui->ListSg->count() > 0) {
                // NoUpdate leaves the selection empty. With 4 songs, row 3 becomes current and no
                // song is selected, so the song commands see no selection.
                ui->ListSg->setCurrentRow(ui->ListSg->count() - 1, QItemSelectionModel::NoUpdate);
            }
        }
        const QListWidgetItem* item = ui->ListAl->item(album);
        ui->edAName->setText(item != nullptr ? item->text() : QString());
    }
    updateSongCommands();
    updateAlbumCommands();
}

// After empty albums are removed, shows the album that was current, moved up by the number of
// removed rows above it. With album 5 current and rows {1, 3, 6} removed, 2 rows lie above it, so
// row 3 is shown. If the current album was removed itself, the same count lands on the next album
// that remains, limited to the last row.
void TfrmMain::reselectAlbumAfterCleanUp(const PlaylistPlace& place, const QList<int>& removed) {
    if (ui->ListAl->count() == 0) {
        showNoAlbum();
        return;
    }
    const auto before = std::count_if(removed.cbegin(), removed.cend(),
                                      [&place](int row) { return row < place.album; });
    ShowAlbum(std::clamp(std::max(place.album, 0) - int(before), 0, ui->ListAl->count() - 1));
    // The song the user was on is shown again when its album is still there.
    if (place.album >= 0 && !removed.contains(place.album) && place.song >= 0 &&
        place.song < ui->ListSg->count()) {
        selectOnlySong(place.song);
    }
}

// The album is the current row and may be -1. The song is set only when exactly one song is
// selected; otherwise it is -1.
TfrmMain::PlaylistPlace TfrmMain::playlistPlace() const {
    const QList<int> songs = ui->ListSg->selectedRows();
    return {ui->ListAl->currentRow(), songs.size() == 1 ? songs.first() : -1};
}

// With none or several albums selected, the editors are left to updateAlbumCommands.
void TfrmMain::albumSelectionChanged() {
    const QList<int> rows = ui->ListAl->selectedRows();
    if (rows.size() == 1) {
        ShowAlbum(rows.first());
        return;
    }
    updateAlbumCommands();
}

// Any song selection greys the album highlight, and ShowAlbum restores it. A single song is shown
// in the editor.
void TfrmMain::songSelectionChanged() {
    const QList<int> rows = ui->ListSg->selectedRows();
    if (!rows.isEmpty()) {
        setAlbumDimming(true);
    }
    if (rows.size() == 1) {
        ShowSong(rows.first());
    }
    updateSongCommands();
}

// Gets the enabling state from the row count and the selected rows. It is then copied onto the
// five menu items and the four tool buttons.
void TfrmMain::updateAlbumCommands() {
    const QList<int> rows = ui->ListAl->selectedRows();
    const ListCommandState state =
        ListCommandEnabling(PlaylistKind::Albums, ui->ListAl->count(), rows);
    ui->miAlbumAdd->setEnabled(state.add);
    ui->miAlbumDelete->setEnabled(state.remove);
    ui->miAlbumEdit->setEnabled(state.edit);
    ui->miAlbumUp->setEnabled(state.moveUp);
    ui->miAlbumDown->setEnabled(state.moveDown);
    ui->albTntToolButton1->setEnabled(state.add);
    ui->albTntToolButton2->setEnabled(state.remove);
    ui->albTntToolButton3->setEnabled(state.moveUp);
    ui->albTntToolButton4->setEnabled(state.moveDown);
    if (state.editorShowsLine) {
        SetBaseColour(ui->edAName, StandardBase(ui->edAName));
    }
    if (state.multipleSelected) {
        // Several albums have no one name and no one song list to show.
        ui->edAName->clear();
        SetBaseColour(ui->edAName, kSilver);
        ui->panAlbumSettings->setEnabled(false);
        {
            // Blocked so that emptying the list does not start songSelectionChanged.
            const QSignalBlocker quiet(ui->ListSg);
            ui->ListSg->clear();
        }
        ui->ListSg->setEnabled(false);
        SetBaseColour(ui->ListSg, kSilver);
        // The song list is now empty and disabled, so the song commands are worked out again.
        updateSongCommands();
    }
}

// Also passes whether the song list is enabled, which the enabling rules weigh together with the
// count and the selected rows. The three add actions and two tool buttons share state.add.
void TfrmMain::updateSongCommands() {
    const QList<int> rows = ui->ListSg->selectedRows();
    const ListCommandState state = ListCommandEnabling(PlaylistKind::Songs, ui->ListSg->count(),
                                                       rows, ui->ListSg->isEnabled());
    for (QAction* add : {ui->miSongAddLocal, ui->miSongAddRemote, ui->miImport}) {
        add->setEnabled(state.add);
    }
    ui->songTntToolButton9->setEnabled(state.add);
    ui->songTntToolButton5->setEnabled(state.add);
    ui->miSongDelete->setEnabled(state.remove);
    ui->miSongEdit->setEnabled(state.edit);
    ui->miSongUp->setEnabled(state.moveUp);
    ui->miSongDown->setEnabled(state.moveDown);
    ui->songTntToolButton6->setEnabled(state.remove);
    ui->songTntToolButton7->setEnabled(state.moveUp);
    ui->songTntToolButton8->setEnabled(state.moveDown);
    const QList<QWidget*> songFields = {ui->TntEdit1, ui->TntEdit2, ui->TntEdit3, ui->TntEdit4,
                                        ui->edComment};
    if (state.editorShowsLine) {
        ui->panSongSettings->setEnabled(true);
        for (QWidget* field : songFields) {
            SetBaseColour(field, StandardBase(field));
        }
    }
    // With several songs selected, the song page is disabled, its fields are greyed and all song
    // fields are emptied.
    if (state.multipleSelected) {
        ui->panSongSettings->setEnabled(false);
        for (QWidget* field : songFields) {
            SetBaseColour(field, kSilver);
        }
        clearSongEditor();
    }
}

void TfrmMain::clearSongEditor() {
    for (QLineEdit* field :
         {ui->TntEdit1, ui->TntEdit2, ui->TntEdit3, ui->TntEdit4, ui->edPurchaseLink}) {
        field->clear();
    }
    ui->edComment->clear();
}

// The list has already put its rows in the new order. The document is reordered to match, using
// the order the rows had before the drag. This happens while the "Move Album" history step is
// held.
void TfrmMain::applyAlbumDrag() {
    const DocumentHistory::Step step(*m_history, QStringLiteral("Move Album"));
    const Result reordered = ReorderAlbums(*m_document, ui->ListAl->rowsBeforeDrag());
    // On failure the modified mark and the preview are left as they were.
    if (!reordered) {
        m_dialogs.error(this, reordered.message());
        return;
    }
    if (ui->ListAl->selectedItems().size() == 1) {
        ShowAlbum(ui->ListAl->row(ui->ListAl->selectedItems().first()));
    } else {
        updateAlbumCommands();
    }
    setModified();
    RequestPreviewRefresh();
}

void TfrmMain::applySongDrag() {
    const int album = ui->ListAl->currentRow();
    // A drag that went over the album list may have marked a target there.
    selectOnlyAlbum(album);
    const DocumentHistory::Step step(*m_history, QStringLiteral("Move Song"));
    const Result reordered = ReorderSongs(*m_document, album, ui->ListSg->rowsBeforeDrag());
    if (!reordered) {
        m_dialogs.error(this, reordered.message());
        return;
    }
    // The dragged song stays current. Selecting it and showing it puts its fields in the editor.
    if (ui->ListSg->currentRow() >= 0) {
        ui->ListSg->currentItem()->setSelected(true);
        ShowSong(ui->ListSg->currentRow());
    }
    setModified();
    RequestPreviewRefresh();
}

// Moves the selected songs of the current album to targetAlbum within one history step, then shows
// the source album again. Afterwards the song just above the first moved one is selected. Moving
// {2, 4} out of 6 songs leaves 4 and selects row 1. Moving row 0 selects row 0.
void TfrmMain::dropSongsOnAlbum(int targetAlbum) {
    const int sourceAlbum = ui->ListAl->currentRow();
    const QList<int> songs = ui->ListSg->selectedRows();
    const DocumentHistory::Step step(*m_history, QStringLiteral("Move Song to Album"));
    const DocumentResult<int> moved =
        MoveSongsToAlbum(*m_document, sourceAlbum, songs, targetAlbum);
    if (!moved.ok()) {
        m_dialogs.error(this, moved.status.message());
    }
    // The view stays on the source album.
    ShowAlbum(sourceAlbum);
    if (ui->ListSg->count() > 0) {
        const int firstMoved = songs.isEmpty() ? 0 : songs.first();
        selectOnlySong(std::clamp(firstMoved - 1, 0, ui->ListSg->count() - 1));
    }
    setModified();
    RequestPreviewRefresh();
}
