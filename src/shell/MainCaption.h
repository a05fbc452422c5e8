#pragma once

#include <QString>

// The main window's caption: the plain program caption while no project is open; otherwise the
// project file's name ("Untitled" before the first save) followed by Qt's "[*]" placeholder, so
// the window shows the unsaved mark where the name ends, then " — " and the program caption.
QString MainCaption(const QString& programCaption, bool projectOpen, const QString& projectFile);
