/*
 * Reads the preview's layout attributes from a player data file and converts their texts to
 * numbers. ReadSkinLayout loads the file through XmlFile and hands the parsed tree to
 * readSkinLayout.
 */
#include "document/SkinLayout.h"

#include <cstring>

#include "platform/XmlFile.h"

namespace {

// A present but empty attribute gives an empty text, not nullopt, so callers can tell it from a
// missing one.
std::optional<QString> attributeText(const pugi::xml_node& node, const char* name) {
    const pugi::xml_attribute attribute = node.attribute(name);
    if (!attribute) {
        return std::nullopt;
    }
    return QString::fromUtf8(attribute.value());
}

SkinLayout readSkinLayout(const pugi::xml_document& document) {
    const pugi::xml_node root = document.child("musicplayer");
    SkinLayout layout;
    if (!root) {
        return layout;
    }
    // Unlike width and height, a missing type becomes an empty text.
    layout.type = attributeText(root, "type").value_or(QString());
    layout.width = attributeText(root, "width");
    layout.height = attributeText(root, "height");
    return layout;
}

}  // namespace

ResultOf<SkinLayout> ReadSkinLayout(const QString& path) {
    XmlFile file;
    if (Result loaded = file.load(path); !loaded) {
        return loaded;
    }
    return readSkinLayout(file.document());
}

bool IsPlayerDataFile(const QString& path) {
    XmlFile file;
    return file.load(path) &&
           std::strcmp(file.document().document_element().name(), "musicplayer") == 0;
}

ResultOf<int> LayoutInteger(const QString& text) {
    bool ok = false;
    // " -12 " gives -12; "12px" or an empty text fails.
    const int number = text.trimmed().toInt(&ok, 10);
    if (!ok) {
        return Result::failure(QStringLiteral("'%1' is not a valid integer value").arg(text));
    }
    return number;
}
