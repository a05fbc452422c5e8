#pragma once

#include <QList>

// Which album or song commands are offered for a list of `count` lines of which the lines at
// `selected` are selected. The tool bar buttons and the main menu follow it; the pop-up menus
// stay enabled and let each command check its own preconditions.
struct ListCommandState {
    bool add = true;
    bool remove = false;
    bool edit = false;
    bool moveUp = false;
    bool moveDown = false;
    // The editor below the lists shows the selected line (exactly one is selected).
    bool editorShowsLine = false;
    // Two or more lines are selected: the editor is cleared and switched off.
    bool multipleSelected = false;
};

enum class PlaylistKind { Albums, Songs };

// `listEnabled`: the song list is switched off while several albums are selected; an empty one
// then takes no new songs. Albums can always be added.
ListCommandState ListCommandEnabling(PlaylistKind kind, int count, const QList<int>& selected,
                                     bool listEnabled = true);
