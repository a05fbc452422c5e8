#pragma once

#include <QAbstractListModel>
#include <QStringList>

class PlayerDocument;

// A list of album names or song titles kept in step with the player data document row by row,
// so that views keep their selection and scroll position across edits.
class PlaylistListModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    const QStringList& lines() const { return m_lines; }

protected:
    void resetLines(const QStringList& lines);
    // Rows `first` to `last` are new; `lines` is the whole list after the change.
    void insertLines(int first, int last, const QStringList& lines);
    // `positions`: ascending, the rows before the change.
    void removeLines(const QList<int>& positions);
    // New row i holds what was at order[i]; announced as single-row moves.
    void reorderLines(const QList<int>& order);
    void changeLine(int row, const QString& text);

private:
    QStringList m_lines;
};

// The album list of the document: one row per album, its name as the display text. Resets on
// a load, a restore or a skin merge.
class AlbumListModel : public PlaylistListModel {
    Q_OBJECT
public:
    explicit AlbumListModel(PlayerDocument& document, QObject* parent = nullptr);

private:
    void reload();
    PlayerDocument& m_document;
};

// The songs of one album: one row per song, its title as the display text. Follows the album
// when albums around it are removed or reordered; shows nothing once its album is deleted.
class SongListModel : public PlaylistListModel {
    Q_OBJECT
public:
    explicit SongListModel(PlayerDocument& document, QObject* parent = nullptr);

    // Shows the songs of album `album` (-1: none).
    void setAlbum(int album);
    int album() const { return m_album; }

private:
    void reload();
    QStringList titles() const;
    void albumsRemoved(const QList<int>& positions);
    void albumsReordered(const QList<int>& order);

    PlayerDocument& m_document;
    int m_album = -1;
};
