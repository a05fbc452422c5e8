#pragma once

#include <QString>

// The web addresses at which an uploaded page can probably be seen.
struct PublishedAddress {
    QString full;       // where the page lies below the server's FTP root
    QString suggested;  // the same without the "/public_html" or "/htdocs" web-root folders
};

// Derives the page's addresses from `start`. An empty start (or a bare "http://") means the page
// in `remoteFolder` on `host`. With `derive` on, the file name of the start address is replaced
// by the page's name; off, the start address is taken as it stands.
PublishedAddress SuggestPublishedAddress(const QString& start, const QString& host,
                                         const QString& remoteFolder, bool derive);
