#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "document/PlayerDocument.h"
#include "document/PlaylistMoves.h"
#include "platform/Result.h"

// The document side of the album commands. Albums are addressed by position: album n is the
// n-th `station` element of the root. Each operation loads the document once, changes the tree
// and saves once; a failed load changes nothing and a failed save leaves the file as it was.
// The main window keeps its lists and selection in step.

// "New Album" followed by the smallest n from 1 that no name in `names` equals exactly.
QString NextNewAlbumName(const QStringList& names);

// Appends `<station name="..."/>` as the last child of the root and saves.
Result AppendAlbum(PlayerDocument& document, const QString& name);

// True when any album at `positions` has at least one child node (a song, or anything else);
// -1 and positions naming no album are passed over.
ResultOf<bool> AnyAlbumHasChildren(PlayerDocument& document, const QList<int>& positions);

// Deletes the albums at `positions` (any order; -1, repeated and out-of-range entries passed
// over). The music and picture files of their songs stay in the working folder, so that an undo
// finds them again; the clean-up before saving removes the files no song names any more.
Result DeleteAlbums(PlayerDocument& document, const QList<int>& positions);

// Moves each album at `positions` one place up or down, keeping the gaps between them (1 and 3
// move to 0 and 2). Nothing moves when the first album (Up) or the last (Down) is among them,
// or with fewer than two albums. `value` holds the new positions in the order given (entries
// naming no album unchanged), or `positions` as given when nothing moved.
ResultOf<QList<int>> MoveAlbums(PlayerDocument& document, const QList<int>& positions,
                                MoveDirection direction);

// Puts the albums into `order`: new position i holds the album that was at order[i]. An order
// that is not a permutation of the albums in the file changes nothing and is reported.
Result ReorderAlbums(PlayerDocument& document, const QList<int>& order);
