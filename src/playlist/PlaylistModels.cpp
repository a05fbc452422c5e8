/*
 * Qt list models that mirror the album names or song titles of a PlayerDocument. The base class
 * holds the lines and m_movedOrder. During a drag, moveRows rearranges the lines and records which
 * document row each one came from; applyMovedRows later writes that order through the subclass's
 * writeOrder as one step. Document signals reach connections in the subclasses, which call the
 * protected insert, remove, reorder and change helpers so views get row-level notices. Inserts,
 * removals, reorders and resets drop any pending drag order. Lines dragged out travel in a private
 * MIME format, which only the album list accepts, and only for songs.
 */
#include "playlist/PlaylistModels.h"

#include <QDataStream>
#include <QIODevice>
#include <QMimeData>

#include <algorithm>
#include <utility>

#include "document/PlayerDocument.h"

namespace {

// The lines of a drag inside the program; other programs' drops are not taken.
const QString kLinesFormat = QStringLiteral("application/x-brelplayer-lines");

}  // namespace

int PlaylistListModel::rowCount(const QModelIndex& parent) const {
    // The list is flat: only the invisible root has rows.
    return parent.isValid() ? 0 : int(m_lines.size());
}

QVariant PlaylistListModel::data(const QModelIndex& index, int role) const {
    // Indexes out of range or with a parent, and roles other than display and edit, give an empty
    // QVariant.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid) ||
        (role != Qt::DisplayRole && role != Qt::EditRole)) {
        return {};
    }
    return m_lines.at(index.row());
}

Qt::ItemFlags PlaylistListModel::flags(const QModelIndex& index) const {
    const Qt::ItemFlags base = QAbstractListModel::flags(index);
    // Real rows become drag sources and drop targets; the root index keeps the base flags.
    return index.isValid() ? base | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled : base;
}

Qt::DropActions PlaylistListModel::supportedDragActions() const {
    return Qt::MoveAction;
}

Qt::DropActions PlaylistListModel::supportedDropActions() const {
    return Qt::MoveAction;
}

QStringList PlaylistListModel::mimeTypes() const {
    return {kLinesFormat};
}

QMimeData* PlaylistListModel::mimeData(const QModelIndexList& indexes) const {
    QList<int> positions;
    for (const QModelIndex& index : indexes) {
        if (index.isValid() && index.model() == this) {
            const int row = index.row();
            // While a drag has not been applied, view rows differ from document positions, so each
            // row is mapped back through m_movedOrder. Example: after row 2 was moved to the top,
            // m_movedOrder is {2, 0, 1}, so dragging view row 0 reports document position 2.
            positions << (m_movedOrder.isEmpty() ? row : m_movedOrder.value(row, row));
        }
    }
    std::sort(positions.begin(), positions.end());
    // Indexes can arrive in any order; the payload carries each position once, in ascending order.
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    const DraggedLines lines = describe(positions);
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // This write order must match the read order in draggedLines: songs flag, album as qint32,
    // then positions.
    out << lines.songs << qint32(lines.album) << lines.positions;
    // The returned QMimeData belongs to the caller, as Qt's mimeData contract requires.
    auto* data = new QMimeData;
    data->setData(kLinesFormat, bytes);
    return data;
}

// By default no list takes dragged lines; AlbumListModel overrides this for songs.
bool PlaylistListModel::takesLines(const QMimeData*) const {
    return false;
}

bool PlaylistListModel::canDropMimeData(const QMimeData*, Qt::DropAction, int, int,
                                        const QModelIndex&) const {
    return false;
}

bool PlaylistListModel::dropMimeData(const QMimeData*, Qt::DropAction, int, int,
                                     const QModelIndex&) {
    return false;
}

std::optional<PlaylistListModel::DraggedLines> PlaylistListModel::draggedLines(
    const QMimeData* data) {
    if (data == nullptr || !data->hasFormat(kLinesFormat)) {
        return std::nullopt;
    }
    QDataStream in(data->data(kLinesFormat));
    DraggedLines lines;
    qint32 album = -1;
    in >> lines.songs >> album >> lines.positions;
    // A short or foreign payload leaves the stream in an error state and is rejected whole rather
    // than half read.
    if (in.status() != QDataStream::Ok) {
        return std::nullopt;
    }
    lines.album = album;
    return lines;
}

bool PlaylistListModel::moveRows(const QModelIndex& sourceParent, int sourceRow, int count,
                                 const QModelIndex& destinationParent, int destinationChild) {
    const int size = int(m_lines.size());
    // Rejects parents other than the root, empty or out-of-range source blocks, and destinations
    // inside the block or just after it, since those would leave the order unchanged.
    if (sourceParent.isValid() || destinationParent.isValid() || count < 1 || sourceRow < 0 ||
        sourceRow + count > size || destinationChild < 0 || destinationChild > size ||
        (destinationChild >= sourceRow && destinationChild <= sourceRow + count)) {
        return false;
    }
    // The first move of a drag seeds an identity order, so each line keeps its document row across
    // later moves.
    if (m_movedOrder.isEmpty()) {
        for (int row = 0; row < size; ++row) {
            m_movedOrder << row;
        }
    }
    beginMoveRows({}, sourceRow, sourceRow + count - 1, {}, destinationChild);
    // Taken out, then put back in front of the row that was at destinationChild.
    const int to = destinationChild > sourceRow ? destinationChild - count : destinationChild;
    const QStringList moving = m_lines.mid(sourceRow, count);
    const QList<int> order = m_movedOrder.mid(sourceRow, count);
    m_lines.remove(sourceRow, count);
    m_movedOrder.remove(sourceRow, count);
    for (int i = 0; i < count; ++i) {
        m_lines.insert(to + i, moving.at(i));
        m_movedOrder.insert(to + i, order.at(i));
    }
    endMoveRows();
    return true;
}

void PlaylistListModel::applyMovedRows() {
    // The order is taken out before writing. A documentReset during the write then finds no
    // pending order and resets only if the names differ.
    const QList<int> order = std::exchange(m_movedOrder, {});
    bool identity = true;
    for (int row = 0; row < int(order.size()); ++row) {
        identity = identity && order.at(row) == row;
    }
    // A drag that ends where it started writes nothing and makes no undo step.
    if (order.isEmpty() || identity) {
        return;
    }
    Result written = Result::success();
    // The lambda captures written by reference, so the outcome is available here even when a step
    // runner calls it.
    runAsOneStep(moveStepText(), [this, &order, &written] {
        // Without this flag, reorderLines would apply the document's announced order to lines
        // already in that order and scramble them.
        m_writingOrder = true;
        written = writeOrder(order);
        m_writingOrder = false;
    });
    if (!written) {
        // After a failure the lines still show the dragged order, so they are read again from the
        // document before the error is reported.
        reloadLines();
        Q_EMIT editFailed(written.message());
    }
}

void PlaylistListModel::runAsOneStep(const QString& text,
                                     const std::function<void()>& change) const {
    if (m_stepRunner) {
        m_stepRunner(text, change);
    } else {
        change();
    }
}

void PlaylistListModel::refreshLines(const QStringList& lines) {
    // A pending drag order forces a reset even when the names match, so a stale row mapping never
    // remains.
    if (lines != m_lines || !m_movedOrder.isEmpty()) {
        resetLines(lines);
    }
}

void PlaylistListModel::resetLines(const QStringList& lines) {
    m_movedOrder.clear();
    beginResetModel();
    m_lines = lines;
    endResetModel();
}

void PlaylistListModel::insertLines(int first, int last, const QStringList& lines) {
    // A list that no longer matches the document (a failed read) is read again whole.
    if (first != m_lines.size() || lines.size() != m_lines.size() + (last - first + 1)) {
        resetLines(lines);
        return;
    }
    m_movedOrder.clear();
    beginInsertRows({}, first, last);
    m_lines = lines;
    endInsertRows();
}

void PlaylistListModel::removeLines(const QList<int>& positions) {
    m_movedOrder.clear();
    // From the last, so the positions before the change stay right; runs of rows go at once.
    for (qsizetype i = positions.size() - 1; i >= 0;) {
        const int last = positions.at(i);
        int first = last;
        while (--i >= 0 && positions.at(i) == first - 1) {
            first = positions.at(i);
        }
        // A run that reaches outside the current list is skipped whole, and its rows stay.
        if (first < 0 || last >= m_lines.size()) {
            continue;
        }
        beginRemoveRows({}, first, last);
        m_lines.remove(first, last - first + 1);
        endRemoveRows();
    }
}

void PlaylistListModel::reorderLines(const QList<int>& order) {
    if (m_writingOrder) {
        return;  // the lines were moved there by the drag being applied
    }
    m_movedOrder.clear();
    // An order for a different number of rows is ignored, and the lines stay as they are.
    if (order.size() != m_lines.size()) {
        return;
    }
    // Where each original row is now; a selection-sort walk turns the order into moves.
    QList<int> current(order.size());
    for (int i = 0; i < int(current.size()); ++i) {
        current[i] = i;
    }
    for (int target = 0; target < int(order.size()); ++target) {
        // current holds original row numbers in their present places, and each pass brings
        // order[target] to target. from is never below target, because earlier slots are settled,
        // so QList::move and the Qt move destination agree. Example: order {2, 0, 1} makes one
        // move, row 2 to 0.
        const int from = int(current.indexOf(order.at(target)));
        if (from == target) {
            continue;
        }
        beginMoveRows({}, from, from, {}, target);
        m_lines.move(from, target);
        current.move(from, target);
        endMoveRows();
    }
}

void PlaylistListModel::changeLine(int row, const QString& text) {
    // Out-of-range rows and unchanged text emit no dataChanged.
    if (row < 0 || row >= m_lines.size() || m_lines.at(row) == text) {
        return;
    }
    m_lines[row] = text;
    Q_EMIT dataChanged(index(row), index(row), {Qt::DisplayRole, Qt::EditRole});
}

AlbumListModel::AlbumListModel(PlayerDocument& document, QObject* parent)
    : PlaylistListModel(parent), m_document(document) {
    // A reset that leaves the names as they were (a skin merge, most restores) keeps the
    // selection in the views.
    connect(&document, &PlayerDocument::documentReset, this,
            [this] { refreshLines(albumNamesNow()); });
    connect(&document, &PlayerDocument::albumsInserted, this, [this](int first, int last) {
        // All names are read again. A failed read gives an empty list, which fails insertLines'
        // size check and resets the view to empty.
        insertLines(first, last, m_document.albumNames().valueOr(QStringList()));
    });
    connect(&document, &PlayerDocument::albumsRemoved, this, &AlbumListModel::removeLines);
    connect(&document, &PlayerDocument::albumsReordered, this, &AlbumListModel::reorderLines);
    connect(&document, &PlayerDocument::albumRenamed, this, [this](int album) {
        // A missing row or a failed read gives an empty string through value().
        changeLine(album, m_document.albumNames().valueOr(QStringList()).value(album));
    });
    reload();
}

bool AlbumListModel::takesLines(const QMimeData* data) const {
    const std::optional<DraggedLines> lines = draggedLines(data);
    // Album drags carry songs == false and are never taken here.
    return lines && lines->songs;
}

bool AlbumListModel::canDropMimeData(const QMimeData* data, Qt::DropAction action, int, int,
                                     const QModelIndex& parent) const {
    // Only songs, only onto an album, and not onto the album they come from.
    return action == Qt::MoveAction && takesLines(data) && parent.isValid() &&
           parent.model() == this && parent.row() != draggedLines(data)->album;
}

bool AlbumListModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                                  const QModelIndex& parent) {
    // The same checks guard the drop itself, so calling it directly cannot skip them.
    if (!canDropMimeData(data, action, row, column, parent)) {
        return false;
    }
    const DraggedLines lines = *draggedLines(data);
    ResultOf<int> moved = 0;
    runAsOneStep(QStringLiteral("Move Song to Album"), [&] {
        moved = m_document.moveSongsToAlbum(lines.album, lines.positions, parent.row());
    });
    if (!moved.ok()) {
        Q_EMIT editFailed(moved.message());
        return false;
    }
    // A drop that moved no song returns false, so the view treats it as not performed.
    return moved.value() > 0;
}

Result AlbumListModel::writeOrder(const QList<int>& order) {
    return m_document.reorderAlbums(order);
}

QString AlbumListModel::moveStepText() const {
    return QStringLiteral("Move Album");
}

PlaylistListModel::DraggedLines AlbumListModel::describe(const QList<int>& positions) const {
    // Album lines carry album -1 and songs false, so no list takes them as a drop.
    return {false, -1, positions};
}

QStringList AlbumListModel::albumNamesNow() const {
    // Without a document path nothing is open, and no names are read.
    return m_document.documentPath().isEmpty() ? QStringList()
                                               : m_document.albumNames().valueOr(QStringList());
}

void AlbumListModel::reload() {
    resetLines(albumNamesNow());
}

// No reload is needed here: m_album starts at -1, so the list starts empty.
SongListModel::SongListModel(PlayerDocument& document, QObject* parent)
    : PlaylistListModel(parent), m_document(document) {
    connect(&document, &PlayerDocument::documentReset, this, [this] {
        // The album is checked first, so titles() never asks for an album that a load removed.
        forgetMissingAlbum();
        refreshLines(titles());
    });
    connect(&document, &PlayerDocument::songsInserted, this,
            [this](int album, int first, int last) {
                // Song signals for other albums are ignored; their positions refer to that album,
                // not the one shown.
                if (album == m_album) {
                    insertLines(first, last, titles());
                }
            });
    connect(&document, &PlayerDocument::songsRemoved, this,
            [this](int album, const QList<int>& positions) {
                if (album == m_album) {
                    removeLines(positions);
                }
            });
    connect(&document, &PlayerDocument::songsReordered, this,
            [this](int album, const QList<int>& order) {
                if (album == m_album) {
                    reorderLines(order);
                }
            });
    connect(&document, &PlayerDocument::songChanged, this, [this](int album, int song) {
        if (album == m_album) {
            // titles().value gives an empty string if the song row is gone.
            changeLine(song, titles().value(song));
        }
    });
    // Album removals and reorders only move m_album so that it keeps naming the same album; the
    // song rows do not change.
    connect(&document, &PlayerDocument::albumsRemoved, this, &SongListModel::albumsRemoved);
    connect(&document, &PlayerDocument::albumsReordered, this, &SongListModel::albumsReordered);
}

void SongListModel::setAlbum(int album) {
    // Always reloads, even for the same album, which drops any pending drag order.
    m_album = album;
    reload();
}

Result SongListModel::writeOrder(const QList<int>& order) {
    // Writes the song order of the album currently shown, since every dragged line belongs to it.
    return m_document.reorderSongs(m_album, order);
}

QString SongListModel::moveStepText() const {
    return QStringLiteral("Move Song");
}

PlaylistListModel::DraggedLines SongListModel::describe(const QList<int>& positions) const {
    return {true, m_album, positions};
}

QStringList SongListModel::titles() const {
    // With no album (-1) or a failed read, the list shows nothing.
    return m_album < 0 ? QStringList() : m_document.songTitles(m_album).valueOr(QStringList());
}

void SongListModel::forgetMissingAlbum() {
    // After a load the album may be gone; the list then shows nothing.
    if (m_album >= 0 && m_album >= m_document.albumNames().valueOr(QStringList()).size()) {
        m_album = -1;
    }
}

void SongListModel::reload() {
    forgetMissingAlbum();
    resetLines(titles());
}

void SongListModel::albumsRemoved(const QList<int>& positions) {
    if (m_album < 0) {
        return;
    }
    // When the shown album itself is removed, the list empties and shows no album from then on.
    if (positions.contains(m_album)) {
        m_album = -1;
        resetLines({});
        return;
    }
    // Example: while album 5 is shown and albums 1 and 3 are removed, two lie before it, so it
    // becomes album 3.
    m_album -= int(std::count_if(positions.cbegin(), positions.cend(),
                                 [this](int position) { return position < m_album; }));
}

void SongListModel::albumsReordered(const QList<int>& order) {
    if (m_album >= 0) {
        // New slot i holds old album order[i], so the shown album moves to where its old index
        // appears. Example: order {2, 0, 1} with album 0 shown gives 1.
        m_album = int(order.indexOf(m_album));
    }
}

#include "moc_PlaylistModels.cpp"
