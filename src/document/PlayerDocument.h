#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

#include "document/PlaylistMoves.h"
#include "platform/AtomicWrite.h"
#include "platform/Result.h"

class PlayerDocumentView;
class XmlFile;
// The tree stays inside the document layer: only its own sources see pugixml.
namespace pugi {
class xml_node;
}

// The messages a user sees when the player data document fails.
namespace DocumentMessages {
QString openFailed();                       // "Unable to open XML file"
QString readFailed();                       // "Unable to read XML file"
QString saveFailed();                       // "Error in saving XML file"
QString notAnInteger(const QString& text);  // a button id that is not a decimal integer
}  // namespace DocumentMessages

// Which message a failed load reports; each command that reads the document names its own.
enum class LoadMessage { Open, Read };

// The fields of one song, as the song editors show them.
struct SongFields {
    QString title;
    QString composer;
    QString file;
    QString artistpic;
    QString songUrl;
};

// The player data document `mp3player.xml`: the playlist, player options, labels and link buttons,
// and the project's only store of them. The tree is parsed once and kept while the file on disk
// is the one it was read from or last written to (same file, size and modification time); any
// other file at the path is read again. Every change is saved before the operation returns. A
// save that fails is reported, leaves the file as it was, and makes the next operation read it.
//
// Each save that changes the file announces the bytes before and after (contentChanged), so an
// edit history can take any change back by writing the earlier bytes (restoreContent). The
// changes a load makes to bring an old file up to date are not announced: they are part of
// opening it, not edits.
class PlayerDocument : public QObject {
    Q_OBJECT
public:
    explicit PlayerDocument(PlayerDocumentView& view, FileWriter writer = writeFileAtomically,
                            QObject* parent = nullptr);
    ~PlayerDocument() override;

    const QString& documentPath() const { return m_path; }
    // An empty path closes the document: whatever shows it empties (documentReset()).
    void setDocumentPath(const QString& path) {
        m_path = path;
        m_loadedState.reset();
        m_content.clear();
        if (path.isEmpty()) {
            Q_EMIT documentReset();
        }
    }

    // Makes `path` the document path, brings the document up to date (drops song comments, adds
    // the purchase entries and missing options) and fills every view from it.
    Result LoadPlayerDocument(const QString& path);
    // Hands the seven options and fourteen labels to the views; creates missing options.
    Result ReadPlayerSettings();
    // The value of option `id`; a missing option is created with `defaultValue` first.
    ResultOf<QString> ReadConfigValue(const QString& id, const QString& defaultValue);
    // The text of label `id`, or `defaultText` when there is no such label (nothing is created).
    ResultOf<QString> ReadCaptionText(const QString& id, const QString& defaultText);

    // The one writer of album names, song fields, button attributes, option values and label
    // texts. `value` is true when the file changed; then the views got the new text and
    // documentChanged(). Nothing happens when no file is at the document path or the positions
    // name no album, song, button or label.
    ResultOf<bool> WriteDocumentValue(const QString& value, const QString& kind,
                                      const QString& configId, int songIndex, int ownerIndex,
                                      const QString& field, bool onElement);

    // Field `field` ("title", "composer", "file", "artistpic", "song_url") of song `song` of
    // album `album`: WriteDocumentValue for one song field, named for what it does.
    ResultOf<bool> setSongField(int album, int song, const QString& field, const QString& value);

    // True when the skin offers entry `id` of `kind` ("config", "caption" or "button"): the entry
    // exists and its `enable` reads "yes" in any letter case.
    ResultOf<bool> IsEntryEnabled(const QString& kind, const QString& id);
    Result RemoveSongComments();
    Result EnsurePurchaseEntries();

    // Readers by position, for the list views and the song editors.
    ResultOf<QStringList> albumNames(LoadMessage message = LoadMessage::Open);
    ResultOf<QStringList> songTitles(int album, LoadMessage message = LoadMessage::Open);
    // No value when child `song` of album `album` does not exist or has no `title`.
    ResultOf<std::optional<SongFields>> songFields(int album, int song,
                                                   LoadMessage message = LoadMessage::Open);

    // The playlist edits. Albums are addressed by position (the n-th `station` of the root),
    // songs by their position among the element children of their album. Each edit loads the
    // document, changes the tree and saves once; a failed load changes nothing and a failed
    // save leaves the file as it was. Each announces what changed once it reached the file.
    Result appendAlbum(const QString& name);
    // True when any album at `positions` has a child node (a song, or anything else).
    ResultOf<bool> anyAlbumHasChildren(const QList<int>& positions);
    Result deleteAlbums(const QList<int>& positions);
    // `value` holds the new positions in the order given, or `positions` when nothing moved.
    ResultOf<QList<int>> moveAlbums(const QList<int>& positions, MoveDirection direction);
    Result reorderAlbums(const QList<int>& order);
    // False in `value` when there is no album `album`.
    ResultOf<bool> appendSong(int album, const SongFields& song);
    Result deleteSongs(int album, const QList<int>& songs);
    ResultOf<QList<int>> moveSongs(int album, const QList<int>& songs, MoveDirection direction);
    Result reorderSongs(int album, const QList<int>& order);
    // `value` is the number of songs moved to the end of `toAlbum`.
    ResultOf<int> moveSongsToAlbum(int fromAlbum, const QList<int>& songs, int toAlbum);
    // Removes every album without any child node; `value` holds their old positions, ascending.
    ResultOf<QList<int>> removeChildlessAlbums();
    // Every non-empty value of song field `field` ("file" or "artistpic") of every song.
    ResultOf<QStringList> songFieldValues(const char* field);
    // Takes over the skin's type, id, size and support flags from the skin descriptor at
    // `descriptorPath` (and the purchase entries' values); `value` is the new skin id.
    ResultOf<QString> mergeSkinDescriptor(const QString& descriptorPath);

    // Parses the file when the tree does not hold it (the operations above do this themselves).
    Result load(LoadMessage message);

    // The bytes the file at the document path held when last read or written.
    const QByteArray& content() const { return m_content; }
    // Writes `bytes` (an earlier content()) to the document path, makes them the tree and fills
    // every view from them, as a load does (documentReset(), not contentChanged()).
    Result restoreContent(const QByteArray& bytes);

Q_SIGNALS:
    // What a playlist edit changed, once it reached the file. Positions are those before the
    // change; an order names, for each new position, the old position of what is there now.
    void albumsInserted(int first, int last);
    void albumsRemoved(const QList<int>& positions);
    void albumsReordered(const QList<int>& order);
    void albumRenamed(int album);
    void songsInserted(int album, int first, int last);
    void songsRemoved(int album, const QList<int>& positions);
    void songsReordered(int album, const QList<int>& order);
    void songChanged(int album, int song);
    // An option, label or link button changed (`kind` "config", "caption" or "button").
    void entryChanged(const QString& kind, const QString& id);
    // Everything may have changed: a load, a restore or a skin merge.
    void documentReset();
    // A save replaced `before` by `after` in the file; `what` names the kind of edit when a
    // single value was written ("Edit Song", "Change Option" ...), and is empty otherwise.
    void contentChanged(const QByteArray& before, const QByteArray& after, const QString& what);

private:
    Result save();
    pugi::xml_node root();
    pugi::xml_node album(int position);
    // Fills the views from the tree as it stands; used by a load and a restore.
    Result showLoaded();
    Result removeSongCommentsInLoaded();
    Result ensurePurchaseEntriesInLoaded();
    ResultOf<QString> configValueInLoaded(const QString& id, const QString& defaultValue);
    QString captionTextInLoaded(const QString& id, const QString& defaultText);
    Result readPlayerSettingsInLoaded();
    Result showButtonsInLoaded();
    QStringList albumNamesInLoaded();

    // The cases of WriteDocumentValue; each returns whether it changed the tree.
    bool writeStationName(int album, const QString& value);
    bool writeButtonField(int number, const QString& field, const QString& value);
    bool writeConfigValue(const QString& id, const QString& field, const QString& value);
    bool writeCaptionText(const QString& id, const QString& value);
    bool writeSongField(int album, int song, const QString& field, const QString& value);

    PlayerDocumentView& m_view;
    // What identifies the file on disk the tree matches.
    struct FileState {
        quint64 device = 0;
        quint64 inode = 0;
        qint64 size = -1;
        qint64 modifiedNs = 0;
        bool operator==(const FileState&) const = default;
    };
    static std::optional<FileState> fileState(const QString& path);

    FileWriter m_writer;
    std::unique_ptr<XmlFile> m_tree;
    QString m_path;
    QByteArray m_content;
    // Set while a load or a restore writes: those saves are not edits.
    bool m_quiet = false;
    // The name contentChanged() gives the next save; set by the single-value writer.
    QString m_changeName;
    std::optional<FileState> m_loadedState;
    // True while the views handle the load that just happened: reads use the loaded tree.
    bool m_answerFromLoaded = false;
};
