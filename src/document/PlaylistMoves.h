#pragma once

#include <QList>
#include <QString>

// Which way the move commands shift the selected albums or songs.
enum class MoveDirection { Up, Down };

// Position arithmetic shared by the album and song commands. Albums and songs are addressed by
// position: the n-th `station` of the root, the n-th element child of a station.
namespace PlaylistMoves {

// The distinct entries of `positions` that name one of `count` items, ascending. A selection
// record may hold -1 for a line deselected since, and a stale list may name lines the file no
// longer has; both are dropped.
QList<int> validPositions(const QList<int>& positions, int count);

// The order after moving each of `selected` (valid, ascending) one place in `direction`:
// new position i holds the item that was at order[i]. Empty when nothing moves: no selection,
// fewer than two items, or the first (Up) or last (Down) item selected.
QList<int> movedOrder(int count, const QList<int>& selected, MoveDirection direction);

// `positions` with every entry that names one of `count` items shifted one place in
// `direction`; other entries (-1, out of range) stay as they are.
QList<int> shiftedPositions(const QList<int>& positions, int count, MoveDirection direction);

// True when `order` holds each of 0..count-1 exactly once.
bool isPermutation(const QList<int>& order, int count);

// True when `order` leaves every item where it is.
bool isIdentity(const QList<int>& order);

// Reported when a new order does not fit the items in the file (the list is out of date).
QString orderMismatch();

}  // namespace PlaylistMoves
