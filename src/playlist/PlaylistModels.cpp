#include "playlist/PlaylistModels.h"

#include <algorithm>

#include "document/PlayerDocument.h"

int PlaylistListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_lines.size());
}

QVariant PlaylistListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid) ||
        (role != Qt::DisplayRole && role != Qt::EditRole)) {
        return {};
    }
    return m_lines.at(index.row());
}

void PlaylistListModel::resetLines(const QStringList& lines) {
    beginResetModel();
    m_lines = lines;
    endResetModel();
}

void PlaylistListModel::insertLines(int first, int last, const QStringList& lines) {
    // A list that no longer matches the document (a failed read) is read again whole.
    if (first != m_lines.size() || lines.size() != m_lines.size() + (last - first + 1)) {
        resetLines(lines);
        return;
    }
    beginInsertRows({}, first, last);
    m_lines = lines;
    endInsertRows();
}

void PlaylistListModel::removeLines(const QList<int>& positions) {
    // From the last, so the positions before the change stay right; runs of rows go at once.
    for (qsizetype i = positions.size() - 1; i >= 0;) {
        const int last = positions.at(i);
        int first = last;
        while (--i >= 0 && positions.at(i) == first - 1) {
            first = positions.at(i);
        }
        if (first < 0 || last >= m_lines.size()) {
            continue;
        }
        beginRemoveRows({}, first, last);
        m_lines.remove(first, last - first + 1);
        endRemoveRows();
    }
}

void PlaylistListModel::reorderLines(const QList<int>& order) {
    if (order.size() != m_lines.size()) {
        return;
    }
    // Where each original row is now; a selection-sort walk turns the order into moves.
    QList<int> current(order.size());
    for (int i = 0; i < int(current.size()); ++i) {
        current[i] = i;
    }
    for (int target = 0; target < int(order.size()); ++target) {
        const int from = int(current.indexOf(order.at(target)));
        if (from == target) {
            continue;
        }
        beginMoveRows({}, from, from, {}, target);
        m_lines.move(from, target);
        current.move(from, target);
        endMoveRows();
    }
}

void PlaylistListModel::changeLine(int row, const QString& text) {
    if (row < 0 || row >= m_lines.size() || m_lines.at(row) == text) {
        return;
    }
    m_lines[row] = text;
    Q_EMIT dataChanged(index(row), index(row), {Qt::DisplayRole, Qt::EditRole});
}

AlbumListModel::AlbumListModel(PlayerDocument& document, QObject* parent)
    : PlaylistListModel(parent), m_document(document) {
    connect(&document, &PlayerDocument::documentReset, this, &AlbumListModel::reload);
    connect(&document, &PlayerDocument::albumsInserted, this, [this](int first, int last) {
        insertLines(first, last, m_document.albumNames().value);
    });
    connect(&document, &PlayerDocument::albumsRemoved, this, &AlbumListModel::removeLines);
    connect(&document, &PlayerDocument::albumsReordered, this, &AlbumListModel::reorderLines);
    connect(&document, &PlayerDocument::albumRenamed, this,
            [this](int album) { changeLine(album, m_document.albumNames().value.value(album)); });
    reload();
}

void AlbumListModel::reload() {
    resetLines(m_document.documentPath().isEmpty() ? QStringList() : m_document.albumNames().value);
}

SongListModel::SongListModel(PlayerDocument& document, QObject* parent)
    : PlaylistListModel(parent), m_document(document) {
    connect(&document, &PlayerDocument::documentReset, this, &SongListModel::reload);
    connect(&document, &PlayerDocument::songsInserted, this,
            [this](int album, int first, int last) {
                if (album == m_album) {
                    insertLines(first, last, titles());
                }
            });
    connect(&document, &PlayerDocument::songsRemoved, this,
            [this](int album, const QList<int>& positions) {
                if (album == m_album) {
                    removeLines(positions);
                }
            });
    connect(&document, &PlayerDocument::songsReordered, this,
            [this](int album, const QList<int>& order) {
                if (album == m_album) {
                    reorderLines(order);
                }
            });
    connect(&document, &PlayerDocument::songChanged, this, [this](int album, int song) {
        if (album == m_album) {
            changeLine(song, titles().value(song));
        }
    });
    connect(&document, &PlayerDocument::albumsRemoved, this, &SongListModel::albumsRemoved);
    connect(&document, &PlayerDocument::albumsReordered, this, &SongListModel::albumsReordered);
}

void SongListModel::setAlbum(int album) {
    m_album = album;
    reload();
}

QStringList SongListModel::titles() const {
    return m_album < 0 ? QStringList() : m_document.songTitles(m_album).value;
}

void SongListModel::reload() {
    // After a load the album may be gone; the list then shows nothing.
    if (m_album >= 0 && m_album >= m_document.albumNames().value.size()) {
        m_album = -1;
    }
    resetLines(titles());
}

void SongListModel::albumsRemoved(const QList<int>& positions) {
    if (m_album < 0) {
        return;
    }
    if (positions.contains(m_album)) {
        m_album = -1;
        resetLines({});
        return;
    }
    m_album -= int(std::count_if(positions.cbegin(), positions.cend(),
                                 [this](int position) { return position < m_album; }));
}

void SongListModel::albumsReordered(const QList<int>& order) {
    if (m_album >= 0) {
        m_album = int(order.indexOf(m_album));
    }
}
