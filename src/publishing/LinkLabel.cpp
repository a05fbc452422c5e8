/*
 * Turns a plain-text label into a link you can use with the mouse or the keyboard. The constructor
 * sets the link look and tab focus. The two handlers turn a left-button release over the label, or
 * Return, Enter or Space, into clicked(). Every other event goes on to QLabel.
 */
#include "publishing/LinkLabel.h"

#include <QKeyEvent>
#include <QMouseEvent>

TLinkLabel::TLinkLabel(QWidget* parent) : QLabel(parent) {
    setCursor(Qt::PointingHandCursor);
    // Tab focus only: a click does not give the label focus, but tabbing to it lets the key
    // handler fire.
    setFocusPolicy(Qt::TabFocus);
    setTextFormat(Qt::PlainText);  // a path may hold '<' or '&'

    QFont linkFont = font();
    linkFont.setUnderline(true);
    setFont(linkFont);
    QPalette blue = palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    setPalette(blue);
}

void TLinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    // A release outside the label's rect is passed on, so pressing on the link and dragging off it
    // does not emit clicked().
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        Q_EMIT clicked();
        return;
    }
    QLabel::mouseReleaseEvent(event);
}

void TLinkLabel::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            Q_EMIT clicked();
            return;
        default:
            QLabel::keyPressEvent(event);
    }
}
