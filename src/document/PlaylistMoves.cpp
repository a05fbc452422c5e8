/*
 * Turns a selection of list positions into a reordering for the move-up and move-down commands.
 * validPositions cleans the selection, movedOrder builds the permutation from it, and
 * shiftedPositions carries the selection along. isPermutation and isIdentity check an order before
 * it is applied. An order maps each new position to the old position of the item it now holds.
 */
#include "document/PlaylistMoves.h"

#include <algorithm>
#include <numeric>

namespace PlaylistMoves {

// The linear contains keeps the first of duplicates, and the sort gives the ascending input
// movedOrder expects; {3,-1,1,3} with count 3 gives {1}, with count 4 gives {1,3}.
QList<int> validPositions(const QList<int>& positions, int count) {
    QList<int> result;
    for (int position : positions) {
        if (position >= 0 && position < count && !result.contains(position)) {
            result.append(position);
        }
    }
    std::sort(result.begin(), result.end());
    return result;
}

QList<int> movedOrder(int count, const QList<int>& selected, MoveDirection direction) {
    const bool up = direction == MoveDirection::Up;
    const int edge = up ? 0 : count - 1;
    // A selection touching the edge refuses the whole move rather than moving part of it, which
    // also keeps position + step in range below.
    if (count < 2 || selected.isEmpty() || selected.contains(edge)) {
        return {};
    }
    QList<int> order(count);
    std::iota(order.begin(), order.end(), 0);
    // One exchange with the neighbour per selected item, nearest to the edge first, so that a
    // block keeps its inner order and the gaps between selected items stay.
    const int step = up ? -1 : 1;
    // Count 4, selected {1,2}, Up: 0,1,2,3 becomes 1,0,2,3 then 1,2,0,3; Down walks the selection
    // backwards so the farthest item moves first.
    auto exchange = [&](int position) { std::swap(order[position], order[position + step]); };
    if (up) {
        std::for_each(selected.cbegin(), selected.cend(), exchange);
    } else {
        std::for_each(selected.crbegin(), selected.crend(), exchange);
    }
    return order;
}

QList<int> shiftedPositions(const QList<int>& positions, int count, MoveDirection direction) {
    const int step = direction == MoveDirection::Up ? -1 : 1;
    QList<int> result;
    for (int position : positions) {
        result.append(position >= 0 && position < count ? position + step : position);
    }
    return result;
}

bool isPermutation(const QList<int>& order, int count) {
    if (order.size() != count) {
        return false;
    }
    // Catches duplicates, which the size check alone would let through.
    QList<bool> seen(count, false);
    for (int position : order) {
        if (position < 0 || position >= count || seen[position]) {
            return false;
        }
        seen[position] = true;
    }
    return true;
}

bool isIdentity(const QList<int>& order) {
    for (qsizetype i = 0; i < order.size(); ++i) {
        if (order[i] != i) {
            return false;
        }
    }
    return true;
}

QString orderMismatch() {
    return QStringLiteral("The list does not match the document any more");
}

}  // namespace PlaylistMoves
