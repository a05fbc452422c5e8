#pragma once

#include <QList>

#include <vector>

#include <pugixml.hpp>

// The tree side of moving albums and songs, for the document's own operations.
namespace TreeOrder {

// The children of `parent` that list lines address: elements only, optionally only those named
// `name`, in document order.
std::vector<pugi::xml_node> items(pugi::xml_node parent, const char* name = nullptr);

// Rearranges `items` (siblings) so that the place in the tree of item i is taken by item
// order[i]; other nodes between them keep their places. `order` must be a permutation.
void applyOrder(const std::vector<pugi::xml_node>& items, const QList<int>& order);

}  // namespace TreeOrder
