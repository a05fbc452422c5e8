#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Creates folders and files below one root folder through directory handles, one name at a
// time, so that nothing lands outside the root. A link met below the root is never followed:
// it is replaced by the folder or file being written, as any other entry in the way would be.
// Files are written under a temporary name and renamed over the final name when complete.
class ConfinedFolder {
public:
    // Opens `root`, creating it (and missing parents) when needed.
    explicit ConfinedFolder(const QString& root);
    ~ConfinedFolder();
    ConfinedFolder(const ConfinedFolder&) = delete;
    ConfinedFolder& operator=(const ConfinedFolder&) = delete;

    bool isOpen() const { return m_root >= 0; }
    const QString& error() const { return m_error; }

    // `parts` are plain names (no "", ".", ".." or '/'), checked by the caller.
    bool makeFolder(const QStringList& parts);

    // A file being written; at most one at a time.
    bool beginFile(const QStringList& parts);
    bool write(const char* data, qint64 length);
    bool commitFile();   // renames the finished file into place
    void abandonFile();  // removes the unfinished file

private:
    int openFolder(const QStringList& parts, qsizetype count);
    int enterOrCreate(int parent, const QByteArray& name);
    bool fail(const QString& what, const QString& path);
    void closeCached();

    int m_root = -1;
    QString m_rootPath;
    QString m_error;
    // The folder used last, kept open: entries mostly arrive folder by folder.
    QString m_cachedPath;
    int m_cached = -1;
    // The file being written.
    int m_file = -1;
    int m_fileFolder = -1;
    QByteArray m_tempName;
    QByteArray m_finalName;
    QString m_filePath;
};
