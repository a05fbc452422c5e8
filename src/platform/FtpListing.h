#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// One entry of a folder listing on an FTP server.
struct FtpEntry {
    QString name;
    bool isFolder = false;

    friend bool operator==(const FtpEntry&, const FtpEntry&) = default;
};

// The lines of a listing as the server sent them, without line ends and empty lines; names are
// taken as UTF-8.
QStringList FtpListingLines(const QByteArray& listing);

// Entries of a machine listing (MLSD): "fact=value;fact=value; name". The folder itself and its
// parent are left out.
QList<FtpEntry> ParseMlsdListing(const QByteArray& listing);

// Entries of a Unix-style detailed listing (LIST), as "ls -l" prints it: the name is everything
// after the date, inner blanks kept; a link's " -> target" is dropped. Lines that do not have
// that form ("total 12") are skipped, as are "." and "..".
QList<FtpEntry> ParseUnixListing(const QByteArray& listing);
