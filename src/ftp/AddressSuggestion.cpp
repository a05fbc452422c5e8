/*
 * Builds the web address of an uploaded page from a start address, filling in host and remote
 * folder when no start is given, then strips web-root folder names for the suggested form.
 */
#include "ftp/AddressSuggestion.h"

namespace {

const QString kPage = QStringLiteral("musicplayer.htm");

// A "." after the last "/" counts as a file extension.
bool hasExtension(const QString& address) {
    return address.lastIndexOf(QLatin1Char('.')) > address.lastIndexOf(QLatin1Char('/'));
}

}  // namespace

PublishedAddress SuggestPublishedAddress(const QString& start, const QString& host,
                                         const QString& remoteFolder, bool derive) {
    QString address = start;
    if (address.isEmpty() || address == QLatin1String("http://")) {
        address = QStringLiteral("http://") + host + remoteFolder + kPage;
        // Built from host and folder the address already ends in the page's name, and deriving
        // keeps it unchanged.
        derive = true;
    }
    // A start without an extension is taken as a folder, so the slash keeps its last part when
    // derive cuts after the last slash.
    if (!hasExtension(address) && !address.endsWith(QLatin1Char('/'))) {
        address += QLatin1Char('/');
    }
    PublishedAddress result;
    result.full =
        derive ? address.left(address.lastIndexOf(QLatin1Char('/')) + 1) + kPage : address;
    result.suggested = result.full;
    // Removal applies anywhere in the address, not only at its start.
    result.suggested.remove(QStringLiteral("/public_html")).remove(QStringLiteral("/htdocs"));
    return result;
}
