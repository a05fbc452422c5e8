#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include "songcheck/SongFindings.h"

// What a stored song field holds.
enum class AddressKind {
    Empty,        // nothing
    Local,        // a path in the project ("radio/x.mp3")
    Web,          // an http or https address
    BlankWeb,     // "http://" or "https://" and nothing after it
    OtherScheme,  // an address a browser does not play from ("ftp://", "file://")
};
AddressKind ClassifyAddress(const QString& value);

// Whether `head` (the first bytes of a file) starts like an MP3 file: an ID3v2 tag or an MPEG
// audio frame header.
bool LooksLikeMp3(const QByteArray& head);

// The file a local value names below `workDir` (found without regard to letter case); empty when
// it is missing or the value leads outside the folder.
QString LocalMediaPath(const QString& value, const QString& workDir);

// The findings for a field that holds no web address: empty, blank, foreign addresses and local
// files (present, readable, and for songs an MP3 file).
QList<SongFinding> LocalMediaFindings(const CheckedMedia& media, const QString& workDir);
