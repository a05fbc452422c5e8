/*
 * Replaces each splitter handle with one that sends the user's left-button drags through
 * tryMoveSplitter, which refuses a position leaving either neighbouring pane below the minimum.
 * The handle records where within itself the drag grabbed, turns each move into a handle start in
 * splitter coordinates, and swallows the left-button release so the base class cannot move it past
 * the check.
 */
#include "shell/PaneSplitter.h"

#include <QMouseEvent>
#include <QSplitterHandle>

namespace {

// Handle that routes the user's drags through the pane-size check.
class PaneSplitterHandle : public QSplitterHandle {
public:
    PaneSplitterHandle(Qt::Orientation orientation, TPaneSplitter* parent)
        : QSplitterHandle(orientation, parent), m_splitter(parent) {}

protected:
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) {
            // Offset of the grab point within the handle along the splitter's axis; subtracted on
            // every move so the handle's start does not jump under the mouse.
            m_grabOffset = along(event->position().toPoint());
        }
        QSplitterHandle::mousePressEvent(event);
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        if (!(event->buttons() & Qt::LeftButton)) {
            return;
        }
        const int pos = along(mapToParent(event->position().toPoint())) - m_grabOffset;
        m_splitter->tryMoveSplitter(pos, m_splitter->indexOf(this));
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        // The base class would move the handle once more, without the check.
        if (event->button() == Qt::LeftButton) {
            return;
        }
        QSplitterHandle::mouseReleaseEvent(event);
    }

private:
    int along(const QPoint& point) const {
        return orientation() == Qt::Horizontal ? point.x() : point.y();
    }

    TPaneSplitter* m_splitter;
    int m_grabOffset = 0;
};

}  // namespace

TPaneSplitter::TPaneSplitter(QWidget* parent) : QSplitter(parent) {}

TPaneSplitter::TPaneSplitter(Qt::Orientation orientation, QWidget* parent)
    : QSplitter(orientation, parent) {}

QSplitterHandle* TPaneSplitter::createHandle() {
    return new PaneSplitterHandle(orientation(), this);
}

// Handle 0 has no pane before it, so only indexes 1 to count()-1 are accepted.
bool TPaneSplitter::tryMoveSplitter(int pos, int index) {
    if (index <= 0 || index >= count() || !leavesPanesLargeEnough(pos, index)) {
        return false;
    }
    moveSplitter(pos, index);
    return true;
}

bool TPaneSplitter::leavesPanesLargeEnough(int pos, int index) const {
    const bool horizontal = orientation() == Qt::Horizontal;
    const QRect before = widget(index - 1)->geometry();
    const QRect after = widget(index)->geometry();
    // Horizontal example: left pane starting at x 0, right pane ending at x 599, handle 5 wide,
    // minimum 120. pos 300 leaves 300 and 600-305=295, accepted; pos 500 leaves 95 on the right,
    // refused.
    const int paneBefore = pos - (horizontal ? before.left() : before.top());
    const int afterEnd = horizontal ? after.right() + 1 : after.bottom() + 1;
    const int paneAfter = afterEnd - (pos + handleWidth());
    return paneBefore >= m_minPane && paneAfter >= m_minPane;
}
