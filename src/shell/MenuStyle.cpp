/*
 * Draws the main window's menu bar and its drop-down menus in a flat look of their own. Anything
 * it does not handle is left to Qt's Fusion style. sizeFromContents sizes each item so that
 * drawMenuItem's fixed columns fit: an image square at the left, the caption from kCaptionLeft,
 * and the shortcut after a tab character at the right. drawControl sends menu-bar entries, menu
 * items and the empty areas to the private painters, and drawPrimitive paints the menu panel and
 * its frame. ApplyMenuStyle makes one instance owned by the window and sets it on the menu bar and
 * on the menus found under the window.
 */
#include "shell/MenuStyle.h"

#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>

namespace {

const QColor kHotFill(192, 208, 239);
const QColor kHotFrame(48, 11, 192);
const QColor kOpenFill(239, 239, 223);
const QColor kImageColumn(239, 239, 223);
const QColor kDisabledText(128, 128, 128);
constexpr int kImageColumnWidth = 24;
constexpr int kCaptionLeft = 28;
constexpr int kShortcutRight = 10;
constexpr int kImageOffset = 2;
constexpr int kItemHeight = 20;
constexpr int kSeparatorHeight = 5;

}  // namespace

// The base is Fusion whatever the platform style is, so everything this class passes on to
// QProxyStyle is drawn by Fusion. QProxyStyle takes ownership of that base style.
MenuStyle::MenuStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

// A one-pixel panel border and no margins put the frame painted in drawPrimitive right against the
// items. Icons are 16 pixels to match the 16×16 image square that drawMenuItem paints.
int MenuStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                           const QWidget* widget) const {
    switch (metric) {
        case PM_MenuPanelWidth:
            return 1;
        case PM_MenuHMargin:
        case PM_MenuVMargin:
            return 0;
        case PM_SmallIconSize:
            return 16;
        default:
            return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

QSize MenuStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                  const QWidget* widget) const {
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (type != CT_MenuItem || item == nullptr) {
        return QProxyStyle::sizeFromContents(type, option, size, widget);
    }
    // Separators are 5 pixels tall and keep the width Qt proposed.
    if (item->menuItemType == QStyleOptionMenuItem::Separator) {
        return {size.width(), kSeparatorHeight};
    }
    const QString text = item->text;
    // With no tab, indexOf gives −1 and left(−1) returns the whole text, so the caption is then
    // the entire string.
    const int tab = text.indexOf(QLatin1Char('\t'));
    const QFontMetrics metrics(item->font);
    // For example, a 60-pixel caption with a 40-pixel shortcut is 28 + 60 + 10 + 24 + 40 + 24 =
    // 186 wide. The height is the larger of 20 and the font height plus 6.
    int width = kCaptionLeft + metrics.horizontalAdvance(text.left(tab)) + kShortcutRight + 24;
    if (tab >= 0) {
        width += metrics.horizontalAdvance(text.mid(tab + 1)) + 24;
    }
    return {width, std::max(kItemHeight, metrics.height() + 6)};
}

void MenuStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                              QPainter* painter, const QWidget* widget) const {
    // Right() and bottom() of a QRect lie one pixel inside its edge, so shrinking by one keeps the
    // grey border's right and bottom lines within the rect.
    if (element == PE_PanelMenu || element == PE_FrameMenu) {
        painter->save();
        painter->fillRect(option->rect, Qt::white);
        painter->setPen(kDisabledText);
        painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
        painter->restore();
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void MenuStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                            const QWidget* widget) const {
    // Each handled case returns, so the base style never paints over these elements.
    switch (element) {
        case CE_MenuBarItem:
            drawMenuBarItem(option, painter);
            return;
        case CE_MenuBarEmptyArea:
            painter->fillRect(option->rect, option->palette.color(QPalette::Button));
            return;
        case CE_MenuItem:
            drawMenuItem(option, painter);
            return;
        case CE_MenuEmptyArea:
            painter->fillRect(option->rect, Qt::white);
            return;
        default:
            QProxyStyle::drawControl(element, option, painter, widget);
    }
}

// The bar's colour is filled first in every state, so an entry that is neither open nor hot
// matches the empty bar area that drawControl fills.
void MenuStyle::drawMenuBarItem(const QStyleOption* option, QPainter* painter) const {
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (item == nullptr) {
        return;
    }
    painter->save();
    const QRect box = option->rect.adjusted(0, 0, -1, -1);
    const bool enabled = option->state & State_Enabled;
    const bool open = option->state & State_Sunken;
    const bool hot = option->state & State_Selected;
    painter->fillRect(option->rect, option->palette.color(QPalette::Button));
    // Open is tested before hot, so an entry that is both gets the open look.
    if (open && enabled) {
        // The open entry joins the drop-down below it: no bottom line.
        painter->fillRect(box, kOpenFill);
        painter->setPen(kDisabledText);
        painter->drawPolyline(
            QPolygon({box.bottomLeft(), box.topLeft(), box.topRight(), box.bottomRight()}));
    } else if (hot && enabled) {
        painter->fillRect(box, kHotFill);
        painter->setPen(kHotFrame);
        painter->drawRect(box);
    }
    painter->setPen(enabled ? QColor(Qt::black) : kDisabledText);
    // TextShowMnemonic underlines the letter after an ampersand instead of drawing the ampersand.
    painter->drawText(option->rect, Qt::AlignCenter | Qt::TextShowMnemonic, item->text);
    painter->restore();
}

void MenuStyle::drawMenuItem(const QStyleOption* option, QPainter* painter) const {
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (item == nullptr) {
        return;
    }
    painter->save();
    const QRect r = option->rect;
    painter->fillRect(r, Qt::white);
    if (item->maxIconWidth > 0) {
        painter->fillRect(QRect(r.left(), r.top(), kImageColumnWidth, r.height()), kImageColumn);
    }
    // The separator line starts at the caption column, leaving the image column unbroken. The
    // painter is restored before this early return to keep save and restore paired.
    if (item->menuItemType == QStyleOptionMenuItem::Separator) {
        painter->setPen(Qt::black);
        const int y = r.center().y();
        painter->drawLine(r.left() + kCaptionLeft, y, r.right(), y);
        painter->restore();
        return;
    }
    const bool enabled = option->state & State_Enabled;
    if ((option->state & State_Selected) && enabled) {
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(kHotFrame);
        painter->setBrush(kHotFill);
        // The half-pixel inset puts the antialiased one-pixel outline on pixel centres inside the
        // item. Antialiasing is switched off again so the later lines and text stay crisp.
        painter->drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
        painter->setRenderHint(QPainter::Antialiasing, false);
    }
    const QRect image(r.left() + kImageOffset, r.top() + kImageOffset, 16, 16);
    // The checked flag counts only for checkable items.
    const bool checked = item->checkType != QStyleOptionMenuItem::NotCheckable && item->checked;
    if (!item->icon.isNull()) {
        item->icon.paint(painter, image, Qt::AlignCenter,
                         enabled ? QIcon::Normal : QIcon::Disabled);
    } else if (checked) {
        // An item without an icon gets Fusion's check mark inside the image square, shrunk by 2
        // pixels per side to 12×12. Its state keeps only Enabled plus On, so it is not drawn as
        // selected.
        QStyleOption mark(*option);
        mark.rect = image.adjusted(2, 2, -2, -2);
        mark.state = (option->state & State_Enabled) | State_On;
        QProxyStyle::drawPrimitive(PE_IndicatorMenuCheckMark, &mark, painter, nullptr);
    }
    if (checked) {
        // A small sunken frame around the image of a checked item.
        painter->setPen(kDisabledText);
        // Grey top and left lines and white bottom and right lines lie one pixel outside the 16×16
        // square.
        painter->drawLine(image.topLeft() - QPoint(1, 1), image.topRight() + QPoint(1, -1));
        painter->drawLine(image.topLeft() - QPoint(1, 1), image.bottomLeft() + QPoint(-1, 1));
        painter->setPen(Qt::white);
        painter->drawLine(image.bottomLeft() + QPoint(-1, 1), image.bottomRight() + QPoint(1, 1));
        painter->drawLine(image.topRight() + QPoint(1, -1), image.bottomRight() + QPoint(1, 1));
    }
    painter->setPen(enabled ? QColor(Qt::black) : kDisabledText);
    const QString text = item->text;
    const int tab = text.indexOf(QLatin1Char('\t'));
    // The caption and the shortcut share one area between the caption column and the right margin,
    // aligned to opposite sides.
    const QRect textArea = r.adjusted(kCaptionLeft, 0, -kShortcutRight, 0);
    painter->drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic,
                      text.left(tab));
    if (tab >= 0) {
        // Without TextShowMnemonic the shortcut text is drawn as it stands, ampersands included.
        painter->drawText(textArea, Qt::AlignRight | Qt::AlignVCenter, text.mid(tab + 1));
    }
    if (item->menuItemType == QStyleOptionMenuItem::SubMenu) {
        QStyleOption arrow(*option);
        // The 8×8 arrow sits 12 pixels in from the right edge and is centred vertically. In a
        // 20-pixel item its top is 6 pixels below the item's top.
        arrow.rect = QRect(r.right() - 12, r.top() + (r.height() - 8) / 2, 8, 8);
        QProxyStyle::drawPrimitive(PE_IndicatorArrowRight, &arrow, painter, nullptr);
    }
    painter->restore();
}

MenuStyle* ApplyMenuStyle(QMainWindow* window, const QStringList& standardLook) {
    auto* style = new MenuStyle;
    // QWidget::setStyle does not take ownership, so parenting the style to the window ties its
    // lifetime to the window's.
    style->setParent(window);
    window->menuBar()->setStyle(style);
    const QList<QMenu*> menus = window->findChildren<QMenu*>();
    for (QMenu* menu : menus) {
        // Menus are matched by exact object name. Only menus existing at this call are found, and
        // those named in standardLook keep their current style.
        if (!standardLook.contains(menu->objectName())) {
            menu->setStyle(style);
        }
    }
    return style;
}
