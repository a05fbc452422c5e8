/*
 * List view over a PlaylistListModel that runs its own drag and drop. A drag inside one list moves
 * the selected lines row by row under the mouse through moveSelectedLines, and endLineDrag has the
 * model apply the moved rows once the drag loop returns. A drag onto another list highlights the
 * row under the mouse and, on drop, the target model takes the lines in one step, setting the
 * source's m_droppedElsewhere so the source skips its own reorder. Selection changes are
 * re-emitted as itemSelectionChanged unless a signal blocker holds the list.
 */
#include "shell/PlaylistBox.h"

#include <QDrag>
#include <QDragMoveEvent>
#include <QMimeData>

#include <algorithm>
#include <memory>

#include "playlist/PlaylistModels.h"

TPlaylistBox::TPlaylistBox(QWidget* parent) : QListView(parent) {
    setDragEnabled(true);
    setAcceptDrops(true);
    // No indicator is drawn: a reorder moves the lines themselves, and another list's target row
    // is shown as a selection.
    setDropIndicatorShown(false);
    setUniformItemSizes(true);
}

PlaylistListModel* TPlaylistBox::playlistModel() const {
    return qobject_cast<PlaylistListModel*>(model());
}

int TPlaylistBox::count() const {
    return model() != nullptr ? model()->rowCount() : 0;
}

int TPlaylistBox::currentRow() const {
    return currentIndex().row();
}

// Without a selection model there is no model yet, and the call does nothing.
void TPlaylistBox::setCurrentRow(int row, QItemSelectionModel::SelectionFlags command) {
    if (selectionModel() != nullptr) {
        selectionModel()->setCurrentIndex(model()->index(row, 0), command);
    }
}

QList<int> TPlaylistBox::selectedRows() const {
    QList<int> rows;
    if (selectionModel() != nullptr) {
        for (const QModelIndex& index : selectionModel()->selectedRows()) {
            rows.append(index.row());
        }
    }
    // The selection model reports rows in selection order; callers rely on ascending rows, e.g.
    // first and last in moveSelectedLines.
    std::sort(rows.begin(), rows.end());
    return rows;
}

int TPlaylistBox::selectedCount() const {
    return selectionModel() != nullptr ? int(selectionModel()->selectedRows().size()) : 0;
}

QStringList TPlaylistBox::lineTexts() const {
    QStringList texts;
    for (int row = 0; row < count(); ++row) {
        texts << model()->index(row, 0).data().toString();
    }
    return texts;
}

// Rows with no valid index are skipped; only Select is applied, so the focused line stays where it
// was.
void TPlaylistBox::selectLines(const QList<int>& rows) {
    QItemSelection selection;
    for (int row : rows) {
        const QModelIndex index = model()->index(row, 0);
        if (index.isValid()) {
            selection.select(index, index);
        }
    }
    selectionModel()->select(selection, QItemSelectionModel::Select);
}

void TPlaylistBox::selectionChanged(const QItemSelection& selected,
                                    const QItemSelection& deselected) {
    QListView::selectionChanged(selected, deselected);
    Q_EMIT itemSelectionChanged();
}

// Cleared at the start of each drag, so a flag left by an earlier drop cannot suppress this drag's
// reorder.
void TPlaylistBox::beginLineDrag() {
    m_droppedElsewhere = false;
}

void TPlaylistBox::endLineDrag() {
    // Another list took the lines and its dropOnRow already applied this list's moves, so nothing
    // is applied twice and dragFinished is not emitted.
    if (m_droppedElsewhere) {
        return;
    }
    if (PlaylistListModel* lines = playlistModel()) {
        lines->applyMovedRows();
    }
    Q_EMIT dragFinished();
}

// exec blocks until the drop or cancel, so endLineDrag runs after any target's dropOnRow. Only a
// move is offered, whatever actions the view passes in.
void TPlaylistBox::startDrag(Qt::DropActions) {
    beginLineDrag();
    auto* drag = new QDrag(this);
    drag->setMimeData(model()->mimeData(selectedIndexes()));
    drag->exec(Qt::MoveAction);
    endLineDrag();
}

TPlaylistBox* TPlaylistBox::sourceOf(const QDropEvent* event) const {
    return qobject_cast<TPlaylistBox*>(event->source());
}

int TPlaylistBox::rowAt(const QPoint& at) const {
    return indexAt(at).row();
}

// A reorder needs a line left unselected; with all lines selected there is nowhere to move.
bool TPlaylistBox::canReorder() const {
    return count() > 0 && selectedCount() < count();
}

void TPlaylistBox::dragEnterEvent(QDragEnterEvent* event) {
    // Only lines dragged from the lists of this program; other programs' data is not read.
    if (sourceOf(event) != nullptr && PlaylistListModel::draggedLines(event->mimeData())) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void TPlaylistBox::dragMoveEvent(QDragMoveEvent* event) {
    if (dragOverRow(sourceOf(event), rowAt(event->position().toPoint()))) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
}

// Inside one list the lines move as the mouse goes: the offset is the row under the mouse minus
// the focused row, e.g. focus on 2 and mouse over 5 moves every selected line by 3, if all stay
// inside the list.
bool TPlaylistBox::dragOverRow(TPlaylistBox* source, int row) {
    if (source == this) {
        if (!canReorder() || row < 0) {
            return false;
        }
        moveSelectedLines(row - currentRow());
        return true;
    }
    PlaylistListModel* target = playlistModel();
    if (source == nullptr || target == nullptr) {
        return false;
    }
    // The source's current selection is packed afresh on each move, only to ask the target model
    // whether it takes these lines.
    std::unique_ptr<QMimeData> lines(source->model()->mimeData(source->selectedIndexes()));
    if (!target->takesLines(lines.get())) {
        return false;
    }
    // The line under the mouse is the target; the focus stays on the source's own line.
    markDropTarget(row == currentRow() ? -1 : row);
    // Over no line (row -1) the drop is refused, although the highlight was already cleared.
    return row >= 0 &&
           target->canDropMimeData(lines.get(), Qt::MoveAction, -1, -1, target->index(row, 0));
}

// Accepted as a move even for this list's own lines, so the drag reports a move; those lines were
// already moved live.
void TPlaylistBox::dropEvent(QDropEvent* event) {
    TPlaylistBox* source = sourceOf(event);
    event->setDropAction(Qt::MoveAction);
    event->accept();
    if (source == this || source == nullptr) {
        return;  // the reorder is applied when the drag ends
    }
    dropOnRow(source, rowAt(event->position().toPoint()));
}

void TPlaylistBox::dropOnRow(TPlaylistBox* source, int row) {
    PlaylistListModel* target = playlistModel();
    PlaylistListModel* from = source->playlistModel();
    if (target == nullptr || from == nullptr) {
        return;
    }
    // Tells the source not to apply its reorder when its drag loop returns; it is applied here,
    // inside the step, instead.
    source->m_droppedElsewhere = true;
    // Read before the model takes the lines, so the signal's firstRow is the row the source
    // showed; 0 when nothing was selected.
    const QList<int> rows = source->selectedRows();
    target->runAsOneStep(QStringLiteral("Move Song to Album"), [&] {
        // The source list's own moves, if any, reach the document before its lines leave.
        from->applyMovedRows();
        std::unique_ptr<QMimeData> lines(from->mimeData(source->selectedIndexes()));
        target->dropMimeData(lines.get(), Qt::MoveAction, -1, -1, target->index(row, 0));
    });
    Q_EMIT linesDroppedOnRow(source, row, rows.value(0, 0));
}

// Refused when offset is 0, nothing is selected, or the first or last selected line would leave
// the list: rows 3 and 7 in a 10-line list move by at most +2 and at least -3.
bool TPlaylistBox::moveSelectedLines(int offset) {
    const QList<int> rows = selectedRows();
    if (offset == 0 || rows.isEmpty() || rows.first() + offset < 0 ||
        rows.last() + offset >= count()) {
        return false;
    }
    // Moving lines is no change of selection for the window to react to; the selection and
    // the focus follow their lines.
    const QSignalBlocker quietList(this);
    const QSignalBlocker quietSelection(selectionModel());
    const auto moveOne = [this, offset](int row) {
        const int to = row + offset;
        // moveRows takes the row the line lands before, counted before the move; moving down that
        // is one past the target, so row 2 with offset +1 passes 4 and ends on 3.
        model()->moveRows({}, row, 1, {}, offset > 0 ? to + 1 : to);
    };
    // The line nearest the end it moves to goes first, so lines not moved keep their order.
    if (offset > 0) {
        std::for_each(rows.crbegin(), rows.crend(), moveOne);
    } else {
        std::for_each(rows.cbegin(), rows.cend(), moveOne);
    }
    viewport()->update();
    return true;
}

// Selection model signals are blocked, so no selection change reaches the window while the target
// is highlighted; row -1 or a row out of range only clears the selection.
void TPlaylistBox::markDropTarget(int row) {
    const QSignalBlocker quiet(selectionModel());
    clearSelection();
    const QModelIndex target = model()->index(row, 0);
    if (target.isValid()) {
        selectionModel()->select(target, QItemSelectionModel::Select);
    }
    viewport()->update();
}
