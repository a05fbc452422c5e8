#pragma once

#include <QColor>

class QWidget;

// The backgrounds lists and editors show: the window colour while they can be used, the
// button-face colour without a project or a supporting skin, silver while several lines are
// selected.
inline const QColor kSilver(192, 192, 192);

void SetBaseColour(QWidget* widget, const QColor& colour);
QColor StandardBase(const QWidget* widget);
QColor ButtonFace(const QWidget* widget);
