#pragma once

#include <QString>
#include <QStringList>

#include "document/PlayerDocument.h"
#include "platform/Result.h"

// The document side of adding songs: choosing a new song's title, copying a chosen file into
// the project and appending the `song` element. The main window keeps its lists in step.

// "New Song" followed by the smallest n from 1 that no title in `titles` equals exactly.
QString NextNewSongTitle(const QStringList& titles);

// Which project folder a chosen file goes to, and so the prefix of its stored value.
enum class MediaFolder { Music, Pictures };

// Copies `source` into the working folder's `radio` (music) or `images` (pictures) folder and
// returns the stored value "radio/<name>" or "images/<name>". A file of that name (in any letter
// case) that holds the same bytes, or is the source itself, is used as it is; one with other
// bytes belongs to another song and stays: the copy gets a free name, "Intro (2).mp3". The
// folder is created when missing; an existing one spelled in another letter case is used, and
// named, as it is spelled. A failed copy is not reported: the value names the file all the same.
QString CopyIntoProject(const QString& workDir, const QString& source, MediaFolder folder);

// Appends a `song` with `title`, `composer`, `file`, `artistpic` and `song_url` (in that order)
// to album `album` and saves. Loading failures carry "Unable to read XML file". Returns false
// in `value` when the document has no such album (nothing is written then).
ResultOf<bool> AppendSong(PlayerDocument& document, int album, const SongFields& song);
