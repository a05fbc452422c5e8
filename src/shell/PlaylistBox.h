#pragma once

#include <QList>
#include <QListWidget>

// The album and song lists. A drag within a list moves the selected lines live under the mouse
// (the document follows once, when the drag ends); songs dragged onto the album list are offered
// to the album under the mouse.
class TPlaylistBox : public QListWidget {
    Q_OBJECT
public:
    explicit TPlaylistBox(QWidget* parent = nullptr);

    // The rows of the selected lines, ascending, and the texts of all lines.
    QList<int> selectedRows() const;
    QStringList lineTexts() const;

    // The rows the lines had when the last drag started, in their current order: the order to
    // give the document.
    QList<int> rowsBeforeDrag() const;
    // The two ends of a drag of this list's lines: what it records when the drag starts, and
    // the report when it ends without another list having taken the lines.
    void beginLineDrag();
    void endLineDrag();
    // Moves every selected line by `offset` rows when all of them stay inside the list; the
    // lines keep their selection and the focus follows its line. True when something moved.
    bool moveSelectedLines(int offset);
    // Selects only `row` without making it the focused line (the drop target of a song drag).
    void markDropTarget(int row);

Q_SIGNALS:
    // A drag that started in this list ended, dropped or not: apply rowsBeforeDrag().
    void dragFinished();
    // Songs from `source` were dropped on album `row` of this list.
    void linesDroppedOnRow(TPlaylistBox* source, int row);
    // Songs from `source` are being dragged over album `row` (-1: over no album).
    void dragHoversRow(TPlaylistBox* source, int row);

protected:
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    QStringList mimeTypes() const override;

private:
    bool canReorder() const;
    TPlaylistBox* sourceOf(const QDropEvent* event) const;

    // Set by the list that accepts a drag from another list, so the source does not treat the
    // drop as its own reorder.
    bool m_droppedElsewhere = false;
};
