#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// One entry of a folder listing on an FTP server.
struct FtpEntry {
    QString name;
    bool isFolder = false;
    qint64 size = -1;  // bytes of a file, as the listing gives them; -1: not given

    // The same entry: name and kind. The size is what the server said at one moment.
    friend bool operator==(const FtpEntry& a, const FtpEntry& b) {
        return a.name == b.name && a.isFolder == b.isFolder;
    }
};

// The lines of a listing as the server sent them, without line ends and empty lines; names are
// taken as UTF-8.
QStringList FtpListingLines(const QByteArray& listing);

// Whether a name from a server's listing can stand for one entry of the folder listed. The folder
// itself and its parent ("." and ".."), names with a path separator ("/" or "\"), a control
// character (CR and LF would end an FTP command early) or more than 255 bytes are refused: such a
// name, used to enter a folder, could lead outside the folder listed. The parsers leave them out.
bool IsUsableEntryName(const QString& name);

// Entries of a machine listing (MLSD): "fact=value;fact=value; name". The folder itself and its
// parent are left out.
QList<FtpEntry> ParseMlsdListing(const QByteArray& listing);

// Entries of a Unix-style detailed listing (LIST), as "ls -l" prints it: the name is everything
// after the date, inner blanks kept; a link's " -> target" is dropped. Lines that do not have
// that form ("total 12") are skipped, as are "." and "..".
QList<FtpEntry> ParseUnixListing(const QByteArray& listing);

// Entries of a Windows-style detailed listing (LIST), as IIS and DOS-like servers send it:
// "01-16-24  02:15PM       <DIR>          public_html" (the kind at character 25, the name from
// character 40); four-digit years and 24-hour times are read too. The name keeps inner blanks.
QList<FtpEntry> ParseWindowsListing(const QByteArray& listing);

// Entries of a detailed listing (LIST) in either style, decided from its first line: a Unix
// listing has one of the permission letters r, w or x among the first 10 characters. A leading
// "total 12" line, which Unix servers send, is passed over for that decision.
QList<FtpEntry> ParseDetailedListing(const QByteArray& listing);
