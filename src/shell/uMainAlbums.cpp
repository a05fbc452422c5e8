// The album commands: add, edit, delete, move up and down, select all.
#include <QAction>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QStackedWidget>
#include <QToolButton>

#include <algorithm>

#include "document/PlayerDocument.h"
#include "platform/UserDialogs.h"
#include "playlist/AlbumEditing.h"
#include "shell/DocumentHistory.h"
#include "shell/EditorColours.h"
#include "shell/PlaylistBox.h"
#include "shell/SongEditorController.h"
#include "shell/uMain.h"
#include "ui_uMain.h"

// Wires the album commands (add, edit, delete, move up and down, select all) to menu items, the
// album popup and tool buttons, and carries each one out against the player document and the album
// list widget. Every command first commits any pending typed edit through the song editor.
// Commands that change the document then open one history step, apply the change through the
// album-editing functions, mark the project modified and ask for a preview refresh. The list is
// refreshed either by reloading every view (delete) or by editing it in place under a signal
// blocker (add, move), so selection signals don't re-enter the window.
void TfrmMain::connectAlbumCommands() {
    connectCommand(ui->miAlbumAdd, pmAl, "pmiAlAdd", ui->albTntToolButton1, [this] { AddAlbum(); });
    connectCommand(ui->miAlbumEdit, pmAl, "pmiAlEdit", nullptr, [this] { EditAlbum(); });
    connectCommand(ui->miAlbumDelete, pmAl, "pmiAlDelete", ui->albTntToolButton2,
                   [this] { DeleteAlbums(); });
    connectCommand(ui->miAlbumUp, pmAl, "pmiAlUp", ui->albTntToolButton3,
                   [this] { MoveAlbums(MoveDirection::Up); });
    connectCommand(ui->miAlbumDown, pmAl, "pmiAlDown", ui->albTntToolButton4,
                   [this] { MoveAlbums(MoveDirection::Down); });
    connectCommand(ui->miAlbumSelectAll, pmAl, "pmiAlSelectAll", nullptr,
                   [this] { SelectAllAlbums(); });
}

// Reloads from the document's own path, shows the message on failure, and returns whether the load
// succeeded.
bool TfrmMain::reloadDocumentViews() {
    const Result loaded = m_document->LoadPlayerDocument(m_document->documentPath());
    if (!loaded) {
        m_dialogs.error(this, loaded.message());
    }
    return loaded.ok();
}

void TfrmMain::AddAlbum() {
    // The commit happens before the step opens, so a half-typed edit is recorded as its own change
    // rather than inside "Add Album".
    m_songEditor->commitPending();
    // The album and its default songs are one step.
    const DocumentHistory::Step step(*m_history, QStringLiteral("Add Album"));
    // The new name is derived from the names the list already shows.
    const QString name = NextNewAlbumName(ui->ListAl->lineTexts());
    if (const Result added = AppendAlbum(*m_document, name); !added) {
        m_dialogs.error(this, added.message());
        return;
    }
    setModified();
    {
        // The blocker keeps addItem from emitting list signals; ShowAlbum then shows the new last
        // row explicitly.
        const QSignalBlocker quiet(ui->ListAl);
        ui->ListAl->addItem(name);
    }
    ShowAlbum(ui->ListAl->count() - 1);
    // The markers are raised only around each AddRemoteSong call and both cleared afterwards, so a
    // later AddRemoteSong sees them false; with defs1 empty and defs2 set, only one song is added.
    if (m_settings.cbdefs == 1) {
        m_defaultSongMarker1 = !m_settings.defs1.isEmpty();
        if (m_defaultSongMarker1) {
            AddRemoteSong();
        }
        m_defaultSongMarker2 = !m_settings.defs2.isEmpty();
        if (m_defaultSongMarker2) {
            AddRemoteSong();
        }
        m_defaultSongMarker1 = m_defaultSongMarker2 = false;
    }
    RequestPreviewRefresh();
}

void TfrmMain::EditAlbum() {
    m_songEditor->commitPending();
    // Editing needs a selection; the editor then shows the current row, and the name is selected
    // so typing replaces it.
    if (ui->ListAl->selectedItems().isEmpty()) {
        return;
    }
    ShowAlbum(ui->ListAl->currentRow());
    ui->nbkEdit->setCurrentWidget(ui->pgAlbum);
    ui->edAName->setFocus();
    ui->edAName->selectAll();
}

void TfrmMain::DeleteAlbums() {
    m_songEditor->commitPending();
    if (ui->ListAl->count() == 0) {
        return;
    }
    const QList<int> rows = ui->ListAl->selectedRows();
    // Confirmation is asked only when a selected album holds songs; empty albums are deleted
    // without asking.
    const DocumentResult<bool> holdsSongs = AnyAlbumHasChildren(*m_document, rows);
    if (!holdsSongs.ok()) {
        m_dialogs.error(this, holdsSongs.status.message());
        return;
    }
    // Any answer other than Yes returns before the history step opens, so a cancelled delete
    // records nothing.
    if (holdsSongs.value &&
        m_dialogs.message(this, UserDialogs::Kind::Confirmation,
                          QStringLiteral("Album(s) you have selected contains songs.\r\nAre you "
                                         "sure you want to delete all the selected item(s)?"),
                          UserDialogs::Buttons::YesNo) != UserDialogs::Answer::Yes) {
        return;
    }
    const DocumentHistory::Step step(*m_history, QStringLiteral("Delete Album"));
    if (const Result deleted = ::DeleteAlbums(*m_document, rows); !deleted) {
        m_dialogs.error(this, deleted.message());
        return;
    }
    // The views are rebuilt from the document instead of removing rows one by one; the first
    // album, or the empty state, is then shown.
    reloadDocumentViews();
    RequestPreviewRefresh();
    setModified();
    if (ui->ListAl->count() > 0) {
        ShowAlbum(0);
    } else {
        showNoAlbum();
    }
    ui->nbkEdit->setCurrentWidget(ui->pgAlbum);
}

void TfrmMain::showNoAlbum() {
    // Without albums there is no song list and no name to edit until an album is added.
    {
        // Blocked so clearing the song list doesn't signal a song selection.
        const QSignalBlocker quiet(ui->ListSg);
        ui->ListSg->clear();
    }
    ui->ListSg->setEnabled(false);
    ui->panAlbumSettings->setEnabled(false);
    ui->edAName->clear();
    SetBaseColour(ui->ListSg, kSilver);
    SetBaseColour(ui->edAName, kSilver);
    updateAlbumCommands();
    updateSongCommands();
}

void TfrmMain::MoveAlbums(MoveDirection direction) {
    m_songEditor->commitPending();
    // With fewer than two albums no move can change the order.
    if (ui->ListAl->count() < 2) {
        return;
    }
    const QList<int> before = ui->ListAl->selectedRows();
    const DocumentHistory::Step step(*m_history, QStringLiteral("Move Album"));
    const DocumentResult<QList<int>> moved = ::MoveAlbums(*m_document, before, direction);
    if (!moved.ok()) {
        m_dialogs.error(this, moved.status.message());
        return;
    }
    if (moved.value == before) {
        return;  // the first (or last) album is among them: nothing moved
    }
    // The list is rebuilt from the document's names, then the moved albums are reselected at their
    // new rows.
    const DocumentResult<QStringList> names = m_document->albumNames();
    const int focused = ui->ListAl->currentRow();
    {
        const QSignalBlocker quiet(ui->ListAl);
        ui->ListAl->clear();
        ui->ListAl->addItems(names.value);
        for (int row : moved.value) {
            ui->ListAl->item(row)->setSelected(true);
        }
        // The current row moves one step the same way, clamped into the list: focused 0 moving up
        // gives clamp(-1, 0, n-1) = 0. NoUpdate moves it without disturbing the selection just
        // set.
        const int step = direction == MoveDirection::Up ? -1 : 1;
        ui->ListAl->setCurrentRow(std::clamp(focused + step, 0, ui->ListAl->count() - 1),
                                  QItemSelectionModel::NoUpdate);
    }
    // One moved album is shown in the editors; with several, only the command states are
    // refreshed.
    if (moved.value.size() == 1) {
        ShowAlbum(moved.value.first());
    } else {
        updateAlbumCommands();
    }
    setModified();
    RequestPreviewRefresh();
}

void TfrmMain::SelectAllAlbums() {
    m_songEditor->commitPending();
    // The current album is shown before all are selected; the blocked selectAll emits nothing, so
    // the command states are updated by hand.
    if (ui->ListAl->currentRow() >= 0) {
        ShowAlbum(ui->ListAl->currentRow());
    }
    {
        const QSignalBlocker quiet(ui->ListAl);
        ui->ListAl->selectAll();
    }
    updateAlbumCommands();
}
