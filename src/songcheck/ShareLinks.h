#pragma once

#include <QString>

#include <optional>

// Share links of file-hosting services open a web page that shows the file, not the file
// itself, so a player cannot play them. For the links it recognises this gives the address that
// downloads the file; nothing for any other address (a direct link already, a folder, another
// host, or an address that only looks like one).
std::optional<QString> DirectDownloadAddress(const QString& address);

// The service's name ("Dropbox", "Google Drive") of a recognised share link; empty otherwise.
QString ShareLinkService(const QString& address);
