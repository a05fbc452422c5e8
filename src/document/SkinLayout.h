#pragma once

#include <QString>

#include <optional>

#include "platform/Result.h"

// What the preview's layout takes from a player data document: the attributes `type`, `width`
// and `height` of the root element, as texts. A missing attribute has no value.
struct SkinLayout {
    QString type;
    std::optional<QString> width;
    std::optional<QString> height;
};

// Reads the layout attributes of the root element `musicplayer` of the document file at `path`
// (all empty when the root is missing); fails with the loader's message when it cannot be read.
ResultOf<SkinLayout> ReadSkinLayout(const QString& path);

// True when `path` is a well-formed XML file whose root element is `musicplayer`.
bool IsPlayerDataFile(const QString& path);

// Converts a width or height text to a whole number the way the layout does: decimal, optional
// sign, surrounding blanks ignored. Fails with "'<text>' is not a valid integer value".
ResultOf<int> LayoutInteger(const QString& text);
