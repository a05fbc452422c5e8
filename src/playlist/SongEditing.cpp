/*
 * Derives a song title from a local file path; the other functions each hand one song command to
 * PlayerDocument unchanged.
 */
#include "playlist/SongEditing.h"

QString LocalSongTitle(const QString& path) {
    // With no '/' lastIndexOf gives -1, so the cut starts at 0 and the whole path is the name.
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0) {
        return name;
    }
    QString title = name;
    // remove drops every occurrence: in "a.mp3.mp3" the last dot is at 5, the extension is ".mp3",
    // and both copies go, leaving "a".
    return title.remove(name.mid(dot), Qt::CaseSensitive);
}

Result DeleteSongs(PlayerDocument& document, int album, const QList<int>& songs) {
    return document.deleteSongs(album, songs);
}

ResultOf<QList<int>> MoveSongs(PlayerDocument& document, int album, const QList<int>& songs,
                               MoveDirection direction) {
    return document.moveSongs(album, songs, direction);
}

Result ReorderSongs(PlayerDocument& document, int album, const QList<int>& order) {
    return document.reorderSongs(album, order);
}

ResultOf<int> MoveSongsToAlbum(PlayerDocument& document, int fromAlbum, const QList<int>& songs,
                               int toAlbum) {
    return document.moveSongsToAlbum(fromAlbum, songs, toAlbum);
}
