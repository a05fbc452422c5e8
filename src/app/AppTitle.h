#pragma once

#include <QString>

// The program's name: application title, main window caption, About box.
inline QString ApplicationTitle() {
    return QStringLiteral("Brellin Durud Ridad Player");
}
