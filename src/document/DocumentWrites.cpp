// WriteDocumentValue and its cases: album names, link buttons, options, labels and song fields.
#include <QFileInfo>

#include "document/DocumentNodes.h"
#include "document/PlayerDocument.h"
#include "document/PlayerDocumentView.h"

using namespace DocumentNodes;

namespace {

// Button attributes are addressed by position: 1 id, 2 text, 3 link, 4 display.
struct ButtonPosition {
    // 1-based attribute position handed to setAttributeAt.
    int position;
    // Name used only when the button has fewer attributes than position.
    const char* name;
};

// Any other field, including an empty or unknown one, maps to the text attribute at position 2.
ButtonPosition buttonPosition(const QString& field) {
    if (field == QLatin1String("link")) {
        return {3, "link"};
    }
    if (field == QLatin1String("display")) {
        return {4, "display"};
    }
    return {2, "text"};
}

}  // namespace

// Picks one writer from kind and onElement. On an element, the writers are station, button and
// config; off an element, caption, and every other kind is a song field. An element kind matching
// none of the three changes nothing and returns false. The save comes before any signal, so
// listeners only react to a file that holds the new value.
ResultOf<bool> PlayerDocument::WriteDocumentValue(const QString& value, const QString& kind,
                                                  const QString& configId, int songIndex,
                                                  int ownerIndex, const QString& field,
                                                  bool onElement) {
    // A path that is not an existing regular file gives a plain false, while a failing load passes
    // its own Result on.
    if (!QFileInfo(m_path).isFile()) {
        return false;
    }
    if (Result loaded = load(LoadMessage::Open); !loaded) {
        return loaded;
    }
    // Cleaned once here, so every writer below receives only characters XML 1.0 can hold.
    const QString safeValue = xmlSafe(value);
    const bool isStation = onElement && kind == QLatin1String("station");
    const bool isSong = !onElement && kind != QLatin1String("caption");

    bool changed = false;
    if (isStation) {
        changed = writeStationName(ownerIndex, safeValue);
    } else if (onElement && kind == QLatin1String("button")) {
        changed = writeButtonField(ownerIndex, field, safeValue);
    } else if (onElement && kind == QLatin1String("config")) {
        changed = writeConfigValue(configId, field, safeValue);
    } else if (!onElement && kind == QLatin1String("caption")) {
        changed = writeCaptionText(field, safeValue);
    } else if (isSong) {
        changed = writeSongField(ownerIndex, songIndex, field, safeValue);
    }
    if (!changed) {
        return false;
    }
    // Set only after a writer reported a change, with the same tests that chose the writer, and
    // before save runs.
    m_changeName = isStation                         ? QStringLiteral("Rename Album")
                   : isSong                          ? QStringLiteral("Edit Song")
                   : kind == QLatin1String("button") ? QStringLiteral("Change Button")
                   : kind == QLatin1String("config") ? QStringLiteral("Change Option")
                                                     : QStringLiteral("Change Label");
    // The lists follow the file, so they change only once the file did.
    if (Result saved = save(); !saved) {
        return saved;
    }
    if (isStation) {
        Q_EMIT albumRenamed(ownerIndex);
    } else if (isSong) {
        Q_EMIT songChanged(ownerIndex, songIndex);
    } else {
        // Buttons are named by their number, options by their id, and labels by field, which
        // writeCaptionText used as the caption's id.
        Q_EMIT entryChanged(kind, onElement && kind == QLatin1String("button")
                                      ? QString::number(ownerIndex)
                                  : onElement ? configId
                                              : field);
    }
    m_view.documentChanged();
    return true;
}

ResultOf<bool> PlayerDocument::setSongField(int album, int song, const QString& field,
                                            const QString& value) {
    // Songs take the off-element path; song and album arrive as songIndex and ownerIndex.
    return WriteDocumentValue(value, QStringLiteral("song"), {}, song, album, field, false);
}

bool PlayerDocument::writeStationName(int album, const QString& value) {
    // album counts only station elements under the root, from 0.
    const pugi::xml_node station = elementAt(root(), album, "station");
    if (!station) {
        return false;
    }
    // The name is the station's first attribute whatever it is called; only a station without
    // attributes gets a new one named name.
    setAttributeAt(station, 1, "name", value);
    return true;
}

bool PlayerDocument::writeButtonField(int number, const QString& field, const QString& value) {
    // Buttons are matched by id text, so button 3 is the element whose id is "3".
    const pugi::xml_node button = entry(root(), "button", QString::number(number));
    if (!button) {
        return false;
    }
    const ButtonPosition target = buttonPosition(field);
    setAttributeAt(button, target.position, target.name, value);
    return true;
}

bool PlayerDocument::writeConfigValue(const QString& id, const QString& field,
                                      const QString& value) {
    const pugi::xml_node existing = entry(root(), "config", id);
    if (existing) {
        // The attribute named "value" when there is one, so an element ordered id, enable,
        // value keeps its support flag; otherwise the second attribute, whatever its name.
        if (existing.attribute("value")) {
            setAttribute(existing, "value", value);
        } else {
            setAttributeAt(existing, 2, "value", value);
        }
        return true;
    }
    // field becomes an attribute name on the new option, so an unusable name writes nothing; id is
    // cleaned here because configId never went through xmlSafe.
    if (!isSafeName(field)) {
        return false;
    }
    // Appended after every existing child of the root, with id as its first attribute and the
    // field second.
    pugi::xml_node option = root().append_child("config");
    setAttribute(option, "id", xmlSafe(id));
    setAttribute(option, utf8(field).constData(), value);
    return true;
}

bool PlayerDocument::writeCaptionText(const QString& id, const QString& value) {
    // The field argument is the caption's id here.
    const pugi::xml_node label = entry(root(), "caption", id);
    if (!label) {
        return false;
    }
    setFirstChildText(label, value);
    return true;
}

bool PlayerDocument::writeSongField(int album, int song, const QString& field,
                                    const QString& value) {
    // song counts every element child of the station, whatever its name; a missing station makes
    // the outer lookup null, so the inner one is null too.
    pugi::xml_node node = elementAt(elementAt(root(), album, "station"), song);
    if (!node || !isSafeName(field)) {
        return false;
    }
    // Song comments belong to an older format; an edit of the song drops them in the same save.
    while (pugi::xml_node comment = node.child("comment")) {
        node.remove_child(comment);
    }
    const QByteArray name = utf8(field);
    // Reuses the first child of that name, so repeated edits add no duplicates; replaceElementText
    // then replaces its whole content.
    pugi::xml_node child = node.child(name.constData());
    if (!child) {
        child = node.append_child(name.constData());
    }
    replaceElementText(child, value);
    return true;
}
