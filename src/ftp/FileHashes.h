#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QMutex>
#include <QString>
#include <atomic>

#include "platform/Result.h"

// Whether a text is a SHA-256 in lower-case hex, as FileSha256 writes it.
bool IsSha256Hex(const QByteArray& text);

// The SHA-256 of a local file in lower-case hex; empty when it cannot be read or `stop` was set
// while it was read.
QByteArray FileSha256(const QString& path, const std::atomic<bool>* stop = nullptr);

// A local file's size and its modification and status-change times in milliseconds since the
// epoch; size -1 when the file cannot be read. No program can set the status-change time back,
// so equal states mean the file was not touched in between.
struct LocalFileState {
    qint64 size = -1;
    qint64 modified = 0;
    qint64 changed = 0;
    bool operator==(const LocalFileState&) const = default;
};
LocalFileState ReadLocalFileState(const QString& path);
// A state as the upload caches store it, and back (size -1 when the object holds none).
QJsonObject LocalFileStateToJson(const LocalFileState& state);
LocalFileState LocalFileStateFromJson(const QJsonObject& object);

// The file of the local folder `localRoot` in the user's cache folder, below `kind`
// ("upload-hashes", "upload-parts"): one file per folder, named by a hash of its path.
QString UploadCacheFile(const QString& kind, const QString& localRoot);

// The SHA-256 of the files of one local folder, remembered between uploads so that a file
// nobody touched is not read again: a remembered hash is used while the file's size, its
// modification time and its status-change time (which no program can set back) are those it
// had when it was read. Safe to use from two threads.
class FileHashes {
public:
    // `cacheFile` holds what is remembered; empty: nothing is. A file changed less than
    // `settleMs` before it is read may change again within the same clock tick without its
    // times showing it, so its hash is not remembered.
    explicit FileHashes(const QString& cacheFile, qint64 settleMs = 2000);

    // The file for the folder `localRoot` in the user's cache folder.
    static QString cachePathFor(const QString& localRoot);

    // The hash of `root + relative`; empty when the file cannot be read or `stop` was set.
    QByteArray hash(const QString& root, const QString& relative,
                    const std::atomic<bool>* stop = nullptr);
    // Writes what is remembered about the files hashed or looked up since loading; entries of
    // files no longer asked for are dropped. Nothing is written when that is what the file
    // holds already.
    Result save();

private:
    struct Entry {
        LocalFileState state;
        QByteArray sha256;
    };

    QString m_file;
    qint64 m_settleMs = 0;
    bool m_changed = false;  // a hash was read and is worth remembering
    QHash<QString, Entry> m_remembered;
    QHash<QString, Entry> m_used;
    QMutex m_lock;
};
