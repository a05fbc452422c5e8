/*
 * Chooses where the main window first appears on a screen and brings a window rectangle remembered
 * from an earlier run back onto the current screen. StartupPlacement centres the designed size
 * when the framed height fits. Otherwise it keeps the designed width against the screen's top and
 * shrinks the height.
 */
#include "shell/MainPlacement.h"

#include <algorithm>

namespace {

int halfRoundedUp(int value) {
    return (value + 1) / 2;
}

}  // namespace

MainPlacement StartupPlacement(const QRect& screen, const QSize& designed, int framedHeight) {
    MainPlacement placement;
    if (screen.height() < framedHeight) {
        placement.compact = true;
        const int height = std::max(kMainMinimumHeight, screen.height() - kLowScreenMargin);
        // For example, a 1366×700 screen at the origin is lower than 745. That gives a height of
        // max(570, 660) = 660 and x = 683 − 292 = 391, with each half rounded up.
        const int x = screen.x() + halfRoundedUp(screen.width()) - halfRoundedUp(designed.width());
        placement.geometry = QRect(x, screen.y(), designed.width(), height);
        return placement;
    }
    const int x = screen.x() + (screen.width() - designed.width()) / 2;
    const int y = screen.y() + (screen.height() - framedHeight) / 2;
    placement.geometry = QRect(QPoint(x, y), designed);
    return placement;
}

QRect KeptOnScreen(const QRect& remembered, const QRect& available, const QSize& minimum) {
    if (!remembered.isValid() || !available.isValid()) {
        return {};
    }
    const QSize size(std::min(std::max(remembered.width(), minimum.width()), available.width()),
                     std::min(std::max(remembered.height(), minimum.height()), available.height()));
    // The clamp's upper bound is never below its lower one, because the size was already capped at
    // the available width. A window 800 wide remembered at x 1500 on a 1920-wide area lands at
    // 1120.
    const int x =
        std::clamp(remembered.x(), available.left(), available.right() + 1 - size.width());
    const int y =
        std::clamp(remembered.y(), available.top(), available.bottom() + 1 - size.height());
    return QRect(QPoint(x, y), size);
}
