#pragma once

#include <QAbstractListModel>
#include <QStringList>

#include <functional>
#include <optional>

#include "platform/Result.h"

class PlayerDocument;
class QMimeData;

// A list of album names or song titles kept in step with the player data document row by row,
// so that views keep their selection and scroll position across edits.
//
// A drag within the list moves its lines live (moveRows) without touching the document; the
// document takes the order once, when the drag ends (applyMovedRows). Lines dragged out are
// described by mimeData: the list they came from and their positions in the document.
class PlaylistListModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    Qt::DropActions supportedDragActions() const override;
    Qt::DropActions supportedDropActions() const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    // Nothing is dropped on a list unless it says so (songs on an album): whether lines of this
    // kind are taken at all, and whether they are taken on `parent`.
    virtual bool takesLines(const QMimeData* data) const;
    bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                         const QModelIndex& parent) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;
    // Moves lines of the list only; applyMovedRows() hands the new order to the document.
    bool moveRows(const QModelIndex& sourceParent, int sourceRow, int count,
                  const QModelIndex& destinationParent, int destinationChild) override;
    const QStringList& lines() const { return m_lines; }

    // True while lines were moved that the document does not have in that order yet.
    bool hasMovedRows() const { return !m_movedOrder.isEmpty(); }
    // Writes the order the lines were moved into, as one step. A failure shows the document's
    // order again and is reported by editFailed().
    void applyMovedRows();

    // Runs the document changes of `change` as one step called `text` (one Undo); set by the
    // window that keeps the edit history. Without a runner the changes simply run.
    using StepRunner =
        std::function<void(const QString& text, const std::function<void()>& change)>;
    void setStepRunner(StepRunner runner) { m_stepRunner = std::move(runner); }
    void runAsOneStep(const QString& text, const std::function<void()>& change) const;

    // What a drag of lines carries; `album` is the songs' album (-1 for albums).
    struct DraggedLines {
        bool songs = false;
        int album = -1;
        QList<int> positions;
    };
    static std::optional<DraggedLines> draggedLines(const QMimeData* data);

Q_SIGNALS:
    // A change made through the model failed; `message` is the text to show.
    void editFailed(const QString& message);

protected:
    void resetLines(const QStringList& lines);
    // Resets only when the lines differ from those shown.
    void refreshLines(const QStringList& lines);
    // Rows `first` to `last` are new; `lines` is the whole list after the change.
    void insertLines(int first, int last, const QStringList& lines);
    // `positions`: ascending, the rows before the change.
    void removeLines(const QList<int>& positions);
    // New row i holds what was at order[i]; announced as single-row moves.
    void reorderLines(const QList<int>& order);
    void changeLine(int row, const QString& text);
    // Lines moved by a drag are forgotten when the document changes under them.
    void forgetMovedRows() { m_movedOrder.clear(); }

    // The document side of a finished drag, the step's name, and what mimeData describes.
    virtual Result writeOrder(const QList<int>& order) = 0;
    virtual QString moveStepText() const = 0;
    virtual DraggedLines describe(const QList<int>& positions) const = 0;
    virtual void reloadLines() = 0;

private:
    QStringList m_lines;
    // While lines are moved by a drag: new row i holds document row m_movedOrder[i].
    QList<int> m_movedOrder;
    // Set while the document takes this list's own order: its announcement is no news here.
    bool m_writingOrder = false;
    StepRunner m_stepRunner;
};

// The album list of the document: one row per album, its name as the display text. Resets on
// a load, a restore or a skin merge. Songs dropped on an album move to the end of it.
class AlbumListModel : public PlaylistListModel {
    Q_OBJECT
public:
    explicit AlbumListModel(PlayerDocument& document, QObject* parent = nullptr);

    bool takesLines(const QMimeData* data) const override;
    bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                         const QModelIndex& parent) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;

protected:
    Result writeOrder(const QList<int>& order) override;
    QString moveStepText() const override;
    DraggedLines describe(const QList<int>& positions) const override;
    void reloadLines() override { reload(); }

private:
    void reload();
    QStringList albumNamesNow() const;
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

protected:
    Result writeOrder(const QList<int>& order) override;
    QString moveStepText() const override;
    DraggedLines describe(const QList<int>& positions) const override;
    void reloadLines() override { reload(); }

private:
    void reload();
    void forgetMissingAlbum();
    QStringList titles() const;
    void albumsRemoved(const QList<int>& positions);
    void albumsReordered(const QList<int>& order);

    PlayerDocument& m_document;
    int m_album = -1;
};
