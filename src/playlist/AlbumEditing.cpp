/*
 * Each album command passes its arguments unchanged to the matching PlayerDocument method and
 * returns that method's result as it is. Only the name of a new album is worked out here.
 */
#include "playlist/AlbumEditing.h"

#include "playlist/NumberedNames.h"

QString NextNewAlbumName(const QStringList& names) {
    // Numbering is exact and case-sensitive. With names {"New Album1", "New Album3"} the result is
    // "New Album2"; "new album1" would not take the number 1.
    return NextNumberedName(QStringLiteral("New Album"), names);
}

Result AppendAlbum(PlayerDocument& document, const QString& name) {
    return document.appendAlbum(name);
}

ResultOf<bool> AnyAlbumHasChildren(PlayerDocument& document, const QList<int>& positions) {
    return document.anyAlbumHasChildren(positions);
}

Result DeleteAlbums(PlayerDocument& document, const QList<int>& positions) {
    return document.deleteAlbums(positions);
}

ResultOf<QList<int>> MoveAlbums(PlayerDocument& document, const QList<int>& positions,
                                MoveDirection direction) {
    return document.moveAlbums(positions, direction);
}

Result ReorderAlbums(PlayerDocument& document, const QList<int>& order) {
    return document.reorderAlbums(order);
}
