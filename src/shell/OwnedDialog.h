#pragma once

#include <QWidget>

// The dialog of class `Dialog` that the start-up made as a child of `window`, or one made now
// as its child (windows built without the start-up, as in tests, get theirs on first use).
template <typename Dialog>
Dialog* OwnedDialog(QWidget* window) {
    if (auto* existing = window->findChild<Dialog*>()) {
        return existing;
    }
    return new Dialog(window);
}
