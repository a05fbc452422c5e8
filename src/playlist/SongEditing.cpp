#include "playlist/SongEditing.h"

#include "document/DocumentNodes.h"

namespace {

pugi::xml_node station(PlayerDocument& document, int album) {
    return DocumentNodes::elementAt(document.root(), album, "station");
}

}  // namespace

QString LocalSongTitle(const QString& path) {
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0) {
        return name;
    }
    QString title = name;
    return title.remove(name.mid(dot), Qt::CaseSensitive);
}

Result DeleteSongs(PlayerDocument& document, int album, const QList<int>& songs) {
    if (Result loaded = document.load(LoadMessage::Read); !loaded) {
        return loaded;
    }
    pugi::xml_node owner = station(document, album);
    const std::vector<pugi::xml_node> items = PlaylistMoves::items(owner);
    const QList<int> doomed = PlaylistMoves::validPositions(songs, int(items.size()));
    if (doomed.isEmpty()) {
        return Result::success();
    }
    for (int position : doomed) {
        owner.remove_child(items[position]);
    }
    return document.save();
}

DocumentResult<QList<int>> MoveSongs(PlayerDocument& document, int album, const QList<int>& songs,
                                     MoveDirection direction) {
    if (Result loaded = document.load(LoadMessage::Open); !loaded) {
        return {loaded, songs};
    }
    const std::vector<pugi::xml_node> items = PlaylistMoves::items(station(document, album));
    const int count = int(items.size());
    const QList<int> order =
        PlaylistMoves::movedOrder(count, PlaylistMoves::validPositions(songs, count), direction);
    if (order.isEmpty()) {
        return {Result::success(), songs};
    }
    PlaylistMoves::applyOrder(items, order);
    if (Result saved = document.save(); !saved) {
        return {saved, songs};
    }
    return {Result::success(), PlaylistMoves::shiftedPositions(songs, count, direction)};
}

Result ReorderSongs(PlayerDocument& document, int album, const QList<int>& order) {
    if (Result loaded = document.load(LoadMessage::Open); !loaded) {
        return loaded;
    }
    const std::vector<pugi::xml_node> items = PlaylistMoves::items(station(document, album));
    if (!PlaylistMoves::isPermutation(order, int(items.size()))) {
        return Result::failure(PlaylistMoves::orderMismatch());
    }
    if (PlaylistMoves::isIdentity(order)) {
        return Result::success();
    }
    PlaylistMoves::applyOrder(items, order);
    return document.save();
}

DocumentResult<int> MoveSongsToAlbum(PlayerDocument& document, int fromAlbum,
                                     const QList<int>& songs, int toAlbum) {
    if (Result loaded = document.load(LoadMessage::Open); !loaded) {
        return {loaded, 0};
    }
    const pugi::xml_node source = station(document, fromAlbum);
    pugi::xml_node target = station(document, toAlbum);
    if (!source || !target || source == target) {
        return {Result::success(), 0};
    }
    const std::vector<pugi::xml_node> items = PlaylistMoves::items(source);
    const QList<int> moving = PlaylistMoves::validPositions(songs, int(items.size()));
    if (moving.isEmpty()) {
        return {Result::success(), 0};
    }
    for (int position : moving) {
        target.append_move(items[position]);
    }
    if (Result saved = document.save(); !saved) {
        return {saved, 0};
    }
    return {Result::success(), int(moving.size())};
}
