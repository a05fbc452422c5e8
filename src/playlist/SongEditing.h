#pragma once

#include <QList>
#include <QString>

#include "document/PlayerDocument.h"
#include "document/PlaylistMoves.h"
#include "platform/Result.h"

// The document side of the song commands. Song n of album a is the n-th element child of the
// a-th `station`, the node the song editor reads and writes for line n of the song list. Each
// operation loads the document once, changes the tree and saves once; a failed load changes
// nothing and a failed save leaves the file as it was.

// The title of a song made from local file `path`: the file name without its folder, with every
// occurrence of its extension (from the last dot) removed, letter case counting:
// "C:/x/Intro.mp3" gives "Intro", "a.mp3.mp3" gives "a".
QString LocalSongTitle(const QString& path);

// Deletes songs `songs` of album `album` (any order; -1, repeated and out-of-range entries
// passed over). Their music and picture files stay in the working folder, so that an undo finds
// them again; the clean-up before saving removes the files no song names any more.
Result DeleteSongs(PlayerDocument& document, int album, const QList<int>& songs);

// Moves each song at `songs` of album `album` one place up or down, as MoveAlbums does for
// albums; `value` holds the new positions in the order given.
ResultOf<QList<int>> MoveSongs(PlayerDocument& document, int album, const QList<int>& songs,
                               MoveDirection direction);

// Puts the songs of album `album` into `order` (new position i holds the song that was at
// order[i]); an order that does not fit the album's songs changes nothing and is reported.
Result ReorderSongs(PlayerDocument& document, int album, const QList<int>& order);

// Moves songs `songs` of album `fromAlbum` to the end of album `toAlbum`, in ascending position
// order. Nothing happens when the albums are the same or either does not exist. `value` is the
// number of songs moved.
ResultOf<int> MoveSongsToAlbum(PlayerDocument& document, int fromAlbum, const QList<int>& songs,
                               int toAlbum);
