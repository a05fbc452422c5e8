#include "playlist/AlbumEditing.h"

#include "document/DocumentNodes.h"
#include "playlist/NumberedNames.h"

namespace {

std::vector<pugi::xml_node> stations(PlayerDocument& document) {
    return PlaylistMoves::items(document.root(), "station");
}

}  // namespace

QString NextNewAlbumName(const QStringList& names) {
    return NextNumberedName(QStringLiteral("New Album"), names);
}

Result AppendAlbum(PlayerDocument& document, const QString& name) {
    if (Result loaded = document.load(LoadMessage::Open); !loaded) {
        return loaded;
    }
    pugi::xml_node station = document.root().append_child("station");
    DocumentNodes::setAttribute(station, "name", DocumentNodes::xmlSafe(name));
    return document.save();
}

DocumentResult<bool> AnyAlbumHasChildren(PlayerDocument& document, const QList<int>& positions) {
    if (Result loaded = document.load(LoadMessage::Read); !loaded) {
        return {loaded, false};
    }
    const std::vector<pugi::xml_node> albums = stations(document);
    for (int position : PlaylistMoves::validPositions(positions, int(albums.size()))) {
        if (albums[position].first_child()) {
            return {Result::success(), true};
        }
    }
    return {Result::success(), false};
}

Result DeleteAlbums(PlayerDocument& document, const QList<int>& positions) {
    if (Result loaded = document.load(LoadMessage::Read); !loaded) {
        return loaded;
    }
    const std::vector<pugi::xml_node> albums = stations(document);
    const QList<int> doomed = PlaylistMoves::validPositions(positions, int(albums.size()));
    if (doomed.isEmpty()) {
        return Result::success();
    }
    for (int position : doomed) {
        document.root().remove_child(albums[position]);
    }
    return document.save();
}

DocumentResult<QList<int>> MoveAlbums(PlayerDocument& document, const QList<int>& positions,
                                      MoveDirection direction) {
    if (Result loaded = document.load(LoadMessage::Open); !loaded) {
        return {loaded, positions};
    }
    const std::vector<pugi::xml_node> albums = stations(document);
    const int count = int(albums.size());
    const QList<int> order = PlaylistMoves::movedOrder(
        count, PlaylistMoves::validPositions(positions, count), direction);
    if (order.isEmpty()) {
        return {Result::success(), positions};
    }
    PlaylistMoves::applyOrder(albums, order);
    if (Result saved = document.save(); !saved) {
        return {saved, positions};
    }
    return {Result::success(), PlaylistMoves::shiftedPositions(positions, count, direction)};
}

Result ReorderAlbums(PlayerDocument& document, const QList<int>& order) {
    if (Result loaded = document.load(LoadMessage::Open); !loaded) {
        return loaded;
    }
    const std::vector<pugi::xml_node> albums = stations(document);
    if (!PlaylistMoves::isPermutation(order, int(albums.size()))) {
        return Result::failure(PlaylistMoves::orderMismatch());
    }
    if (PlaylistMoves::isIdentity(order)) {
        return Result::success();
    }
    PlaylistMoves::applyOrder(albums, order);
    return document.save();
}
