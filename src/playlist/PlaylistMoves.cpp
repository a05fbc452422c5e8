/*
 * Position and order arithmetic for moving sibling elements of a pugixml tree. Positions from the
 * caller are cleaned and sorted and turned into an order in which new slot i takes old item
 * order[i]. The order is checked, then applied to the collected element nodes in one pass of
 * marker-based moves.
 */
#include "playlist/PlaylistMoves.h"

#include <algorithm>
#include <cstring>
#include <numeric>

namespace PlaylistMoves {

std::vector<pugi::xml_node> items(pugi::xml_node parent, const char* name) {
    std::vector<pugi::xml_node> result;
    for (pugi::xml_node child : parent.children()) {
        if (child.type() == pugi::node_element &&
            (name == nullptr || std::strcmp(child.name(), name) == 0)) {
            result.push_back(child);
        }
    }
    return result;
}

QList<int> validPositions(const QList<int>& positions, int count) {
    QList<int> result;
    for (int position : positions) {
        // Example: {3, -1, 1, 3} with count 4 gives {1, 3}.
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
    // An edge item in the selection blocks the whole move rather than letting the rest move.
    if (count < 2 || selected.isEmpty() || selected.contains(edge)) {
        return {};
    }
    QList<int> order(count);
    std::iota(order.begin(), order.end(), 0);
    // One exchange with the neighbour per selected item, nearest to the edge first, so that a
    // block keeps its inner order and the gaps between selected items stay.
    const int step = up ? -1 : 1;
    auto exchange = [&](int position) { std::swap(order[position], order[position + step]); };
    if (up) {
        // Expects selected to be sorted and in range. Example: count 5, Up with {1, 3} swaps slots
        // 0/1, then 2/3, giving {1, 0, 3, 2, 4}.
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
        // Out-of-range entries stay as given, so the result lines up entry for entry with the
        // input.
        result.append(position >= 0 && position < count ? position + step : position);
    }
    return result;
}

bool isPermutation(const QList<int>& order, int count) {
    if (order.size() != count) {
        return false;
    }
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

void applyOrder(const std::vector<pugi::xml_node>& items, const QList<int>& order) {
    // A marker holds each item's place while the items are taken out and put back.
    std::vector<pugi::xml_node> places;
    places.reserve(items.size());
    for (pugi::xml_node item : items) {
        places.push_back(item.parent().insert_child_before(pugi::node_comment, item));
    }
    for (size_t i = 0; i < places.size(); ++i) {
        // Markers stay fixed while items move, so slot i receives old item order[i] wherever that
        // item currently sits.
        places[i].parent().insert_move_after(items[order[i]], places[i]);
    }
    for (pugi::xml_node place : places) {
        place.parent().remove_child(place);
    }
}

QString orderMismatch() {
    return QStringLiteral("The list does not match the document any more");
}

}  // namespace PlaylistMoves
