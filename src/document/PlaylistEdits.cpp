// The playlist edits of the player data document: albums and songs appended, deleted, moved and
// reordered, the clean-up of empty albums, and the song values the media clean-up keeps.
#include "document/DocumentNodes.h"
#include "document/PlayerDocument.h"
#include "document/TreeOrder.h"

using namespace DocumentNodes;

namespace {

// The albums in the order the edits number them, so a position given by a caller indexes straight
// into this vector.
std::vector<pugi::xml_node> stations(pugi::xml_node root) {
    return TreeOrder::items(root, "station");
}

// The element is always added, even for an empty value, so every new song carries all five fields;
// only a non-empty value gets a text child, passed through xmlSafe and UTF-8.
void appendField(pugi::xml_node song, const char* name, const QString& value) {
    pugi::xml_node field = song.append_child(name);
    if (!value.isEmpty()) {
        field.append_child(pugi::node_pcdata).set_value(utf8(xmlSafe(value)).constData());
    }
}

}  // namespace

// The n-th `station` of the root; when there is no such album the handle tests false, which
// appendSong and moveSongsToAlbum check before writing.
pugi::xml_node PlayerDocument::album(int position) {
    return elementAt(root(), position, "station");
}

// The new station goes after every child of the root, so its position is the album count minus
// one: with three albums before, albumsInserted(3, 3). The signal follows a successful save only.
Result PlayerDocument::appendAlbum(const QString& name) {
    if (Result loaded = load(LoadMessage::Open); !loaded) {
        return loaded;
    }
    pugi::xml_node station = root().append_child("station");
    setAttribute(station, "name", xmlSafe(name));
    if (Result saved = save(); !saved) {
        return saved;
    }
    const int last = int(stations(root()).size()) - 1;
    Q_EMIT albumsInserted(last, last);
    return Result::success();
}

// Positions out of range are dropped by validPositions; any first child counts, not only a song
// element.
ResultOf<bool> PlayerDocument::anyAlbumHasChildren(const QList<int>& positions) {
    if (Result loaded = load(LoadMessage::Read); !loaded) {
        return loaded;
    }
    const std::vector<pugi::xml_node> albums = stations(root());
    for (int position : PlaylistMoves::validPositions(positions, int(albums.size()))) {
        if (albums[position].first_child()) {
            return true;
        }
    }
    return false;
}

// The station handles are taken before any removal, so each position keeps naming the album it
// named when the call began; removing by handle does not shift the later ones.
Result PlayerDocument::deleteAlbums(const QList<int>& positions) {
    if (Result loaded = load(LoadMessage::Read); !loaded) {
        return loaded;
    }
    const std::vector<pugi::xml_node> albums = stations(root());
    const QList<int> doomed = PlaylistMoves::validPositions(positions, int(albums.size()));
    // Nothing valid to delete: the file is not rewritten and no signal is sent.
    if (doomed.isEmpty()) {
        return Result::success();
    }
    for (int position : doomed) {
        root().remove_child(albums[position]);
    }
    if (Result saved = save(); !saved) {
        return saved;
    }
    Q_EMIT albumsRemoved(doomed);
    return Result::success();
}

// An empty order means nothing moved, and the caller gets its own positions back without a save.
// Otherwise the returned positions are shifted from the positions as given, not from the validated
// list.
ResultOf<QList<int>> PlayerDocument::moveAlbums(const QList<int>& positions,
                                                MoveDirection direction) {
    if (Result loaded = load(LoadMessage::Open); !loaded) {
        return loaded;
    }
    const std::vector<pugi::xml_node> albums = stations(root());
    const int count = int(albums.size());
    const QList<int> order = PlaylistMoves::movedOrder(
        count, PlaylistMoves::validPositions(positions, count), direction);
    if (order.isEmpty()) {
        return positions;
    }
    TreeOrder::applyOrder(albums, order);
    if (Result saved = save(); !saved) {
        return saved;
    }
    Q_EMIT albumsReordered(order);
    return PlaylistMoves::shiftedPositions(positions, count, direction);
}

// An order that is not a permutation of the album count fails without touching the tree; the
// identity order succeeds without a save, so no contentChanged is announced.
Result PlayerDocument::reorderAlbums(const QList<int>& order) {
    if (Result loaded = load(LoadMessage::Open); !loaded) {
        return loaded;
    }
    const std::vector<pugi::xml_node> albums = stations(root());
    if (!PlaylistMoves::isPermutation(order, int(albums.size()))) {
        return Result::failure(PlaylistMoves::orderMismatch());
    }
    if (PlaylistMoves::isIdentity(order)) {
        return Result::success();
    }
    TreeOrder::applyOrder(albums, order);
    if (Result saved = save(); !saved) {
        return saved;
    }
    Q_EMIT albumsReordered(order);
    return Result::success();
}

// With no album at `albumPosition` the call reports false and writes nothing. The five fields are
// appended in a fixed order, and the new song's position is counted after the save.
ResultOf<bool> PlayerDocument::appendSong(int albumPosition, const SongFields& song) {
    if (Result loaded = load(LoadMessage::Read); !loaded) {
        return loaded;
    }
    pugi::xml_node station = album(albumPosition);
    if (!station) {
        return false;
    }
    pugi::xml_node added = station.append_child("song");
    appendField(added, "title", song.title);
    appendField(added, "composer", song.composer);
    appendField(added, "file", song.file);
    appendField(added, "artistpic", song.artistpic);
    appendField(added, "song_url", song.songUrl);
    if (Result saved = save(); !saved) {
        return saved;
    }
    const int last = int(TreeOrder::items(station).size()) - 1;
    Q_EMIT songsInserted(albumPosition, last, last);
    return true;
}

// As with albums, the song handles are collected first and removed by handle, so positions stay
// those before the delete, which is what songsRemoved reports.
Result PlayerDocument::deleteSongs(int albumPosition, const QList<int>& songs) {
    if (Result loaded = load(LoadMessage::Read); !loaded) {
        return loaded;
    }
    pugi::xml_node owner = album(albumPosition);
    const std::vector<pugi::xml_node> items = TreeOrder::items(owner);
    const QList<int> doomed = PlaylistMoves::validPositions(songs, int(items.size()));
    if (doomed.isEmpty()) {
        return Result::success();
    }
    for (int position : doomed) {
        owner.remove_child(items[position]);
    }
    if (Result saved = save(); !saved) {
        return saved;
    }
    Q_EMIT songsRemoved(albumPosition, doomed);
    return Result::success();
}

// The same path as moveAlbums, within the element children of one album.
ResultOf<QList<int>> PlayerDocument::moveSongs(int albumPosition, const QList<int>& songs,
                                               MoveDirection direction) {
    if (Result loaded = load(LoadMessage::Open); !loaded) {
        return loaded;
    }
    const std::vector<pugi::xml_node> items = TreeOrder::items(album(albumPosition));
    const int count = int(items.size());
    const QList<int> order =
        PlaylistMoves::movedOrder(count, PlaylistMoves::validPositions(songs, count), direction);
    if (order.isEmpty()) {
        return songs;
    }
    TreeOrder::applyOrder(items, order);
    if (Result saved = save(); !saved) {
        return saved;
    }
    Q_EMIT songsReordered(albumPosition, order);
    return PlaylistMoves::shiftedPositions(songs, count, direction);
}

// Same checks as reorderAlbums: a wrong-sized or repeating order fails, an identity order saves
// nothing.
Result PlayerDocument::reorderSongs(int albumPosition, const QList<int>& order) {
    if (Result loaded = load(LoadMessage::Open); !loaded) {
        return loaded;
    }
    const std::vector<pugi::xml_node> items = TreeOrder::items(album(albumPosition));
    if (!PlaylistMoves::isPermutation(order, int(items.size()))) {
        return Result::failure(PlaylistMoves::orderMismatch());
    }
    if (PlaylistMoves::isIdentity(order)) {
        return Result::success();
    }
    TreeOrder::applyOrder(items, order);
    if (Result saved = save(); !saved) {
        return saved;
    }
    Q_EMIT songsReordered(albumPosition, order);
    return Result::success();
}

// A missing album on either side, the same album twice, or no valid song positions yields 0 and
// leaves the file alone.
ResultOf<int> PlayerDocument::moveSongsToAlbum(int fromAlbum, const QList<int>& songs,
                                               int toAlbum) {
    if (Result loaded = load(LoadMessage::Open); !loaded) {
        return loaded;
    }
    const pugi::xml_node source = album(fromAlbum);
    pugi::xml_node target = album(toAlbum);
    if (!source || !target || source == target) {
        return 0;
    }
    const std::vector<pugi::xml_node> items = TreeOrder::items(source);
    const QList<int> moving = PlaylistMoves::validPositions(songs, int(items.size()));
    if (moving.isEmpty()) {
        return 0;
    }
    // Taken before the songs arrive: a target holding 4 songs that receives 2 reports
    // songsInserted(toAlbum, 4, 5).
    const int firstNew = int(TreeOrder::items(target).size());
    // append_move takes each node out of the source and puts it at the end of the target, keeping
    // the order of `moving`.
    for (int position : moving) {
        target.append_move(items[position]);
    }
    if (Result saved = save(); !saved) {
        return saved;
    }
    // The removal is announced before the insertion, with source positions from before the move.
    Q_EMIT songsRemoved(fromAlbum, moving);
    Q_EMIT songsInserted(toAlbum, firstNew, firstNew + int(moving.size()) - 1);
    return int(moving.size());
}

// Scanning in document order makes `removed` ascending; removal by handle keeps each index the
// album's old position. Albums 0 and 2 empty out of four give [0, 2].
ResultOf<QList<int>> PlayerDocument::removeChildlessAlbums() {
    if (Result loaded = load(LoadMessage::Open); !loaded) {
        return loaded;
    }
    // Every station counts here, whatever stands between them, as the album list shows them.
    std::vector<pugi::xml_node> all;
    for (pugi::xml_node station : root().children("station")) {
        all.push_back(station);
    }
    QList<int> removed;
    for (int i = 0; i < int(all.size()); ++i) {
        if (!all[std::size_t(i)].first_child()) {
            root().remove_child(all[std::size_t(i)]);
            removed.append(i);
        }
    }
    // An unchanged file is not rewritten.
    if (removed.isEmpty()) {
        return QList<int>();
    }
    if (Result saved = save(); !saved) {
        return saved;
    }
    Q_EMIT albumsRemoved(removed);
    return removed;
}

// Only `song` elements are searched, every `field` child of each is taken, and empty texts are
// skipped, so duplicates across songs stay in the list.
ResultOf<QStringList> PlayerDocument::songFieldValues(const char* field) {
    if (Result loaded = load(LoadMessage::Open); !loaded) {
        return loaded;
    }
    QStringList values;
    for (pugi::xml_node station : root().children("station")) {
        for (pugi::xml_node song : station.children("song")) {
            for (pugi::xml_node node : song.children(field)) {
                if (QString value = elementText(node); !value.isEmpty()) {
                    values.append(std::move(value));
                }
            }
        }
    }
    return values;
}
