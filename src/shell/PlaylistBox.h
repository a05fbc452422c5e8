#pragma once

#include <QItemSelectionModel>
#include <QList>
#include <QListView>

class PlaylistListModel;

// The album and song lists, views of a PlaylistListModel. A drag within a list moves the selected
// lines live under the mouse (the document follows once, when the drag ends); songs dragged onto
// the album list are offered to the album under the mouse.
class TPlaylistBox : public QListView {
    Q_OBJECT
public:
    explicit TPlaylistBox(QWidget* parent = nullptr);

    PlaylistListModel* playlistModel() const;

    // Rows as the window thinks of them: how many lines, the focused one (-1: none), the
    // selected ones ascending, and the text of each.
    int count() const;
    int currentRow() const;
    void setCurrentRow(
        int row, QItemSelectionModel::SelectionFlags command = QItemSelectionModel::ClearAndSelect);
    QList<int> selectedRows() const;
    int selectedCount() const;
    QStringList lineTexts() const;
    // Adds lines to the selection without moving the focus.
    void selectLines(const QList<int>& rows);

    // The two ends of a drag of this list's lines: what it records when the drag starts, and
    // what it does when it ends without another list having taken the lines: the model writes
    // the order the lines were moved into.
    void beginLineDrag();
    void endLineDrag();
    // Moves every selected line by `offset` rows when all of them stay inside the list; the
    // lines keep their selection and the focus follows its line. True when something moved.
    bool moveSelectedLines(int offset);
    // Selects only `row` without making it the focused line (the drop target of a song drag).
    void markDropTarget(int row);
    // Lines of `source` dragged over row `row` of this list (-1: over no line); true when they
    // may be dropped there.
    bool dragOverRow(TPlaylistBox* source, int row);
    // Lines of `source` dropped on row `row` of this list: the source's own moves reach the
    // document first, then this list's model takes the lines, all as one step.
    void dropOnRow(TPlaylistBox* source, int row);

Q_SIGNALS:
    // The selection changed (by the user or by code not holding a signal blocker on the list).
    void itemSelectionChanged();
    // A drag that started in this list ended and its order reached the document.
    void dragFinished();
    // Lines of `source` were dropped on row `row` of this list and the model took them;
    // `firstRow` is the first of them as the source showed it.
    void linesDroppedOnRow(TPlaylistBox* source, int row, int firstRow);

protected:
    void selectionChanged(const QItemSelection& selected,
                          const QItemSelection& deselected) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool canReorder() const;
    TPlaylistBox* sourceOf(const QDropEvent* event) const;
    int rowAt(const QPoint& at) const;

    // Set by the list that accepts a drag from another list, so the source does not treat the
    // drop as its own reorder.
    bool m_droppedElsewhere = false;
};
