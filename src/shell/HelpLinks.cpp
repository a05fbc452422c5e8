/*
 * Builds local file addresses for user guide pages, and the texts shown when the guide is missing
 * or no browser opens it.
 */
#include "shell/HelpLinks.h"

#include <QDir>
#include <QFileInfo>

namespace HelpLinks {

QUrl GuidePageUrl(const QString& dataDir, const GuidePage& page) {
    // dataDir is joined by plain concatenation, so it needs its trailing '/'. A page that is not
    // an existing file gives an invalid QUrl.
    const QFileInfo file(dataDir + page.file);
    if (!file.isFile()) {
        return {};
    }
    QUrl url = QUrl::fromLocalFile(file.absoluteFilePath());
    if (!page.section.isEmpty()) {
        url.setFragment(page.section);
    }
    return url;
}

QString MissingGuideMessage(const QString& pagePath) {
    return QStringLiteral(
               "The user guide is not installed with this copy of the program.\r\n"
               "It should be at:\r\n\r\n%1")
        .arg(QDir::toNativeSeparators(pagePath));
}

QString NoBrowserForGuideMessage(const QUrl& url) {
    return QStringLiteral(
               "No web browser could be started to show the user guide.\r\n"
               "Open this address in your web browser to read it:\r\n\r\n%1")
        .arg(url.toString(QUrl::FullyEncoded));
}

}  // namespace HelpLinks
