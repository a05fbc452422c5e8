#pragma once

#include <QProxyStyle>

class QMainWindow;

// The look of the main window's menu bar, drop-down and pop-up menus: light blue hot entries
// with a dark blue frame, an image column on the left of drop-downs, captions at 28 pixels and
// shortcuts right-aligned. Menus that keep the standard look (the recent projects) are simply
// not given this style.
class MenuStyle : public QProxyStyle {
    Q_OBJECT
public:
    MenuStyle();

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override;

private:
    void drawMenuBarItem(const QStyleOption* option, QPainter* painter) const;
    void drawMenuItem(const QStyleOption* option, QPainter* painter) const;
};

// Gives the window's menu bar and every menu of the window, except the ones whose object name is
// listed in `standardLook`, the menu style. The style belongs to the window.
MenuStyle* ApplyMenuStyle(QMainWindow* window, const QStringList& standardLook = {});
