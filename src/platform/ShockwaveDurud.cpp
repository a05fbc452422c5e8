#include "platform/ShockwaveDurud.h"

TShockwaveDurudEx::TShockwaveDurudEx(QWidget* parent) : QWidget(parent) { resize(100, 100); }

void TShockwaveDurudEx::setMovie(const QString& path) { m_movie = path; }

void TShockwaveDurudEx::setScaleMode(int mode) { m_scaleMode = mode; }
