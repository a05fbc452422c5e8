// Taking a new skin's descriptor over into the project's player data document.
#include <cstring>

#include <array>

#include "document/DocumentNodes.h"
#include "document/PlayerDocument.h"
#include "platform/XmlFile.h"

namespace {

// The element name and id handed to DocumentNodes::entry to find the matching entry under each of
// the two roots.
struct MergedEntry {
    const char* element;
    const char* id;
};

// The entries whose support flags follow the new skin, in the order they are taken over.
constexpr std::array<MergedEntry, 28> kMergedEntries{{
    {"config", "play_start"},
    {"config", "play_mode"},
    {"config", "volume"},
    {"config", "album_countsongs"},
    {"config", "album_sublist"},
    {"config", "show_songtime"},
    {"config", "show_song_url"},
    {"config", "gui_title"},
    {"config", "gui_composer"},
    {"config", "gui_artistpic"},
    {"config", "gui_comment"},
    {"caption", "c_choose"},
    {"caption", "c_song_album"},
    {"caption", "c_song_name"},
    {"caption", "c_song_author"},
    {"caption", "c_load"},
    {"caption", "c_progess"},
    {"caption", "c_button_prev"},
    {"caption", "c_button_play"},
    {"caption", "c_button_pause"},
    {"caption", "c_button_stop"},
    {"caption", "c_button_next"},
    {"caption", "c_button_loop"},
    {"caption", "c_button_volume"},
    {"caption", "c_song_url"},
    {"button", "1"},
    {"button", "2"},
    {"button", "3"},
}};

bool is(const MergedEntry& entry, const char* id) {
    return std::strcmp(entry.id, id) == 0;
}

// Copies one entry's enable flag from the skin's descriptor onto the project's entry;
// show_song_url also takes the value attribute and c_song_url the text.
void mergeEntry(pugi::xml_node skinRoot, pugi::xml_node projectRoot, const MergedEntry& entry) {
    const QString id = QString::fromLatin1(entry.id);
    const pugi::xml_node offered = DocumentNodes::entry(skinRoot, entry.element, id);
    pugi::xml_node own = DocumentNodes::entry(projectRoot, entry.element, id);
    // When the skin lacks the entry the project's stays as it is, except the two purchase-URL
    // entries, which are switched off.
    if (!offered) {
        // A skin without a purchase button cannot show the project's.
        if (own && (is(entry, "show_song_url") || is(entry, "c_song_url"))) {
            DocumentNodes::setAttribute(own, "enable", QStringLiteral("no"));
            if (is(entry, "c_song_url")) {
                // The caption's text is cleared as well, so no stale link text remains.
                DocumentNodes::setFirstChildText(own, QString());
            }
        }
        return;
    }
    // Without an enable flag on the skin's side, or without the project's entry, nothing is taken
    // and the project's values stay.
    if (!offered.attribute("enable") || !own) {
        return;
    }
    // Only an existing flag is overwritten: a project entry without enable gets none added.
    if (pugi::xml_attribute flag = own.attribute("enable")) {
        flag.set_value(offered.attribute("enable").value());
    }
    if (is(entry, "show_song_url")) {
        DocumentNodes::setAttribute(own, "value",
                                    DocumentNodes::text(offered.attribute("value").value()));
    }
    if (is(entry, "c_song_url")) {
        DocumentNodes::setFirstChildText(own, DocumentNodes::firstChildText(offered));
    }
}

// type and id are written even when the skin lacks them, unlike width and height below.
void takeOverRoot(pugi::xml_node skinRoot, pugi::xml_node projectRoot) {
    for (const char* name : {"type", "id"}) {
        DocumentNodes::setAttribute(projectRoot, name,
                                    DocumentNodes::text(skinRoot.attribute(name).value()));
    }
    // A skin that does not say its size keeps the project's.
    for (const char* name : {"width", "height"}) {
        const QString value = DocumentNodes::text(skinRoot.attribute(name).value());
        if (!value.isEmpty()) {
            DocumentNodes::setAttribute(projectRoot, name, value);
        }
    }
}

}  // namespace

// Reads the descriptor before touching the project, so a descriptor that fails to load leaves the
// project unchanged.
ResultOf<QString> PlayerDocument::mergeSkinDescriptor(const QString& descriptorPath) {
    XmlFile descriptor;
    if (!descriptor.load(descriptorPath)) {
        return Result::failure(DocumentMessages::openFailed());
    }
    // A failed load returns before anything is merged or saved.
    if (Result loaded = load(LoadMessage::Open); !loaded) {
        return loaded;
    }
    // The descriptor's root is used whatever its name; it is not checked to be musicplayer.
    const pugi::xml_node skinRoot = descriptor.document().document_element();
    const pugi::xml_node projectRoot = root();
    takeOverRoot(skinRoot, projectRoot);
    for (const MergedEntry& entry : kMergedEntries) {
        mergeEntry(skinRoot, projectRoot, entry);
    }
    // A failed save returns before documentReset, so listeners are only told of a merged document
    // that was written.
    if (Result saved = save(); !saved) {
        return saved;
    }
    Q_EMIT documentReset();
    // The project's id after takeOverRoot, that is the skin's id as it was taken over.
    return DocumentNodes::text(projectRoot.attribute("id").value());
}
