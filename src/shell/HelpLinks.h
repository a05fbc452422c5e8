#pragma once

#include <QString>

// The web pages the Help menu and the About box open.
namespace HelpLinks {

inline QString home() {
    return QStringLiteral("https://brellin-durud-ridad.example/");
}
inline QString userGuide() {
    return QStringLiteral("https://brellin-durud-ridad.example/guide");
}
inline QString support() {
    return QStringLiteral("https://brellin-durud-ridad.example/support");
}
inline QString otherProducts() {
    return QStringLiteral("https://brellin-durud-ridad.example/products");
}

}  // namespace HelpLinks
