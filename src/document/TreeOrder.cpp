/*
 * Finds the element children that list positions address and reorders them in place. items yields
 * the sibling vector that applyOrder then permutes by an order such as PlaylistMoves builds.
 */
#include "document/TreeOrder.h"

#include <cstring>

namespace TreeOrder {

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

void applyOrder(const std::vector<pugi::xml_node>& items, const QList<int>& order) {
    // A marker holds each item's place while the items are taken out and put back.
    std::vector<pugi::xml_node> places;
    places.reserve(items.size());
    for (pugi::xml_node item : items) {
        // Each comment marker stands just before its item, so moving item order[i] after marker i
        // puts it in item i's old slot; order {1,0} swaps the two.
        places.push_back(item.parent().insert_child_before(pugi::node_comment, item));
    }
    for (size_t i = 0; i < places.size(); ++i) {
        places[i].parent().insert_move_after(items[order[i]], places[i]);
    }
    for (pugi::xml_node place : places) {
        // Markers go only after every item is in place, since each still anchors a slot until
        // then.
        place.parent().remove_child(place);
    }
}

}  // namespace TreeOrder
