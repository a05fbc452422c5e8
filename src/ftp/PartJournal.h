#pragma once

#include <QHash>
#include <QString>

#include "ftp/FileHashes.h"

// Which temporary files on servers hold the start of which local file, so that an upload cut
// off in one run (the program closed, the network gone for longer than the retries) continues
// in the next from what the server kept. A record is written before a file is sent and removed
// once the file is in place; it holds the local file's size and times, so a part is continued
// only while the local file is exactly as it was when the part was begun.
class PartJournal {
public:
    // `file` holds the records; empty: nothing is remembered and nothing continues.
    explicit PartJournal(QString file);

    // The journal of the local folder `localRoot` in the user's cache folder.
    static QString pathFor(const QString& localRoot);

    // Whether the temporary file `remote` of `account` was begun from `localPath` as it is now.
    bool continues(const QString& account, const QString& remote, const QString& localPath) const;
    // Records that `remote` is begun from `localPath`, on disk at once. A file changed within
    // the last clock tick is not recorded (it may change again unseen).
    void begin(const QString& account, const QString& remote, const QString& localPath);
    // `remote` is gone: renamed into place or deleted.
    void end(const QString& account, const QString& remote);

private:
    static QString key(const QString& account, const QString& remote);
    void load();
    void save() const;

    QString m_file;
    QHash<QString, LocalFileState> m_parts;
};
