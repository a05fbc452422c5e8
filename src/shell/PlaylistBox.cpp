#include "shell/PlaylistBox.h"

#include <QDrag>
#include <QDragMoveEvent>
#include <QMimeData>

#include <algorithm>

namespace {

const QString kLinesFormat = QStringLiteral("application/x-brelplayer-lines");
constexpr int kRowBeforeDrag = Qt::UserRole + 1;

}  // namespace

TPlaylistBox::TPlaylistBox(QWidget* parent) : QListWidget(parent) {
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(false);
}

QList<int> TPlaylistBox::selectedRows() const {
    QList<int> rows;
    for (const QListWidgetItem* line : selectedItems()) {
        rows.append(row(line));
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

QStringList TPlaylistBox::lineTexts() const {
    QStringList texts;
    for (int i = 0; i < count(); ++i) {
        texts << item(i)->text();
    }
    return texts;
}

QStringList TPlaylistBox::mimeTypes() const {
    return {kLinesFormat};
}

QList<int> TPlaylistBox::rowsBeforeDrag() const {
    QList<int> rows;
    for (int i = 0; i < count(); ++i) {
        bool known = false;
        const int before = item(i)->data(kRowBeforeDrag).toInt(&known);
        rows.append(known ? before : i);
    }
    return rows;
}

void TPlaylistBox::beginLineDrag() {
    for (int i = 0; i < count(); ++i) {
        item(i)->setData(kRowBeforeDrag, i);
    }
    m_droppedElsewhere = false;
}

void TPlaylistBox::endLineDrag() {
    if (!m_droppedElsewhere) {
        Q_EMIT dragFinished();
    }
    for (int i = 0; i < count(); ++i) {
        item(i)->setData(kRowBeforeDrag, QVariant());
    }
}

void TPlaylistBox::startDrag(Qt::DropActions) {
    beginLineDrag();
    auto* drag = new QDrag(this);
    auto* data = new QMimeData;
    data->setData(kLinesFormat, QByteArray::number(qintptr(this)));
    drag->setMimeData(data);
    drag->exec(Qt::MoveAction);
    endLineDrag();
}

TPlaylistBox* TPlaylistBox::sourceOf(const QDropEvent* event) const {
    return qobject_cast<TPlaylistBox*>(event->source());
}

bool TPlaylistBox::canReorder() const {
    return count() > 0 && selectedItems().size() < count();
}

void TPlaylistBox::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasFormat(kLinesFormat) && sourceOf(event) != nullptr) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void TPlaylistBox::dragMoveEvent(QDragMoveEvent* event) {
    TPlaylistBox* source = sourceOf(event);
    const QListWidgetItem* hovered = itemAt(event->position().toPoint());
    const int row = hovered != nullptr ? this->row(hovered) : -1;
    if (source == this) {
        if (!canReorder() || row < 0) {
            event->ignore();
            return;
        }
        moveSelectedLines(row - currentRow());
        event->setDropAction(Qt::MoveAction);
        event->accept();
        return;
    }
    Q_EMIT dragHoversRow(source, row);
    if (source == nullptr || row < 0 || row == currentRow()) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void TPlaylistBox::dropEvent(QDropEvent* event) {
    TPlaylistBox* source = sourceOf(event);
    event->setDropAction(Qt::MoveAction);
    event->accept();
    if (source == this || source == nullptr) {
        return;  // the reorder is applied when the drag ends
    }
    const QListWidgetItem* target = itemAt(event->position().toPoint());
    source->m_droppedElsewhere = true;
    // The source list's own moves, if any, reach the document before its songs leave.
    Q_EMIT source->dragFinished();
    Q_EMIT linesDroppedOnRow(source, target != nullptr ? row(target) : -1);
}

bool TPlaylistBox::moveSelectedLines(int offset) {
    const QList<int> rows = selectedRows();
    if (offset == 0 || rows.isEmpty() || rows.first() + offset < 0 ||
        rows.last() + offset >= count()) {
        return false;
    }
    // Taking and inserting lines is no change of selection for the window to react to.
    const QSignalBlocker quietList(this);
    const QSignalBlocker quietSelection(selectionModel());
    const int focusedRow = currentRow();
    const bool focusMoves = rows.contains(focusedRow);
    QList<QListWidgetItem*> moving;
    for (auto it = rows.crbegin(); it != rows.crend(); ++it) {
        moving.prepend(takeItem(*it));
    }
    // Lines not moved keep their order in the rows that are left free.
    for (int i = 0; i < moving.size(); ++i) {
        insertItem(rows[i] + offset, moving[i]);
    }
    for (QListWidgetItem* line : moving) {
        line->setSelected(true);
    }
    const int newFocus = focusMoves ? focusedRow + offset : focusedRow;
    selectionModel()->setCurrentIndex(model()->index(newFocus, 0), QItemSelectionModel::NoUpdate);
    return true;
}

void TPlaylistBox::markDropTarget(int row) {
    const QSignalBlocker quiet(selectionModel());
    clearSelection();
    if (QListWidgetItem* line = item(row)) {
        line->setSelected(true);
    }
}
