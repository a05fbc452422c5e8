#pragma once

#include <QString>
#include <QUrl>

// The pages the Help menu and the About box open. The user guide is installed with the program
// and opened from disk, so it works offline and never sends the user to an address that is gone.
namespace HelpLinks {

// A page of the user guide: its file below the read-only data folder and, where it matters, the
// section to show.
struct GuidePage {
    QString file;
    QString section;
};

inline GuidePage userGuide() {
    return {QStringLiteral("help/index.html"), {}};
}
// There is no support service of our own; this section says what to report, and to whom.
inline GuidePage support() {
    return {QStringLiteral("help/troubleshooting.html"), QStringLiteral("reporting")};
}
// Nothing is sold beside the program; this section lists what comes with it.
inline GuidePage otherProducts() {
    return {QStringLiteral("help/about.html"), QStringLiteral("included")};
}

// The file address of `page` below `dataDir` (which ends in '/'); invalid when the page is not
// there, so the caller can say so instead of showing the browser's "file not found".
QUrl GuidePageUrl(const QString& dataDir, const GuidePage& page);

// What the user is told when the guide is missing, or when no browser takes its address.
QString MissingGuideMessage(const QString& pagePath);
QString NoBrowserForGuideMessage(const QUrl& url);

}  // namespace HelpLinks
