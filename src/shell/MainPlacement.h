#pragma once

#include <QRect>
#include <QSize>

// Where the main window starts on a screen, and whether the screen is too low for its designed
// height (then the window hugs the top edge and the edit area shrinks).
struct MainPlacement {
    QRect geometry;
    bool compact = false;
};

// The main window's designed size (menu bar and client area) and its height as a framed window,
// against which the screen's height is compared.
inline constexpr QSize kMainDesignedSize(584, 699);
inline constexpr int kMainDesignedFramedHeight = 745;
inline constexpr int kMainMinimumHeight = 570;
inline constexpr int kMainMinimumWidth = 540;
// How much lower than the screen the window is on a low screen, and its edit area there.
inline constexpr int kLowScreenMargin = 40;
inline constexpr int kLowScreenEditHeight = 110;
inline constexpr int kDesignedEditHeight = 240;

MainPlacement StartupPlacement(const QRect& screen, const QSize& designed = kMainDesignedSize,
                               int framedHeight = kMainDesignedFramedHeight);

// A window rectangle remembered from an earlier run, brought onto the screen's `available`
// area: no larger than the area, no smaller than `minimum` (unless the area is), and moved so
// that all of it lies inside. An invalid rectangle (nothing remembered) stays invalid.
QRect KeptOnScreen(const QRect& remembered, const QRect& available, const QSize& minimum);
