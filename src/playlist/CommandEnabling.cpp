/*
 * Works out which list commands are enabled from the list's size and its selection. Remove and
 * edit need at least one line, moves need two, and a selected edge line blocks the move toward
 * that edge. Only selected indices inside the list are counted.
 */
#include "playlist/CommandEnabling.h"

#include <algorithm>

ListCommandState ListCommandEnabling(PlaylistKind kind, int count, const QList<int>& selected,
                                     bool listEnabled) {
    ListCommandState state;
    // A list that is switched off still takes new songs once it has lines; only an empty,
    // switched-off song list refuses them.
    state.add = kind == PlaylistKind::Albums || count > 0 || listEnabled;
    if (count >= 1) {
        state.remove = true;
        state.edit = true;
    }
    if (count >= 2) {
        const bool firstSelected = selected.contains(0);
        const bool lastSelected = selected.contains(count - 1);
        state.moveUp = !firstSelected;
        state.moveDown = !lastSelected;
    }
    const auto selectedCount = std::count_if(
        selected.begin(), selected.end(), [count](int line) { return line >= 0 && line < count; });
    state.editorShowsLine = selectedCount == 1;
    state.multipleSelected = selectedCount >= 2;
    if (state.multipleSelected) {
        state.edit = false;
    }
    if (selectedCount == 0) {
        state.moveUp = state.moveDown = false;
        // An album command without a selection works on the focused album; a song command
        // has nothing to work on.
        if (kind == PlaylistKind::Songs) {
            state.remove = false;
            state.edit = false;
        }
    }
    return state;
}
