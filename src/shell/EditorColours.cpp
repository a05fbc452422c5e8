/*
 * Palette helpers: one overrides a widget's Base colour, and two read the application's Base and
 * Button colours for a widget.
 */
#include "shell/EditorColours.h"

#include <QApplication>
#include <QPalette>
#include <QWidget>

void SetBaseColour(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Base, colour);
    widget->setPalette(palette);
}

QColor StandardBase(const QWidget* widget) {
    return QApplication::palette(widget).color(QPalette::Base);
}

QColor ButtonFace(const QWidget* widget) {
    return QApplication::palette(widget).color(QPalette::Button);
}
