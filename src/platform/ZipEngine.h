#pragma once

#include <QList>
#include <QString>

#include "platform/Result.h"

// Packs folders into standard ZIP archives and unpacks them again (project files, skin
// packages). Failure messages are technical; callers show their own text to the user.
namespace ZipEngine {

// One regular file to be packed.
struct PackFile {
    QString path;     // full path on disk
    QString name;     // entry name: path relative to the folder, '/' separators
    qint64 size = 0;  // size when the folder was listed
    qint64 modified = 0;
    unsigned mode = 0;  // Unix permission bits
};

struct PackOptions {
    int level = 3;  // deflate level; outside 0 to 9 it is taken as 3; 0 stores
    // Regions of a file that a sample shows to be incompressible (MP3 data, pictures) are
    // written as deflate stored blocks without searching them for matches: the same blocks
    // level 3 ends up writing for such data, found many times faster.
    bool skipIncompressible = true;
    int threads = 0;  // deflate workers; 0 = one per core
};

// Every regular file under `folder` (hidden files too; links and special files are skipped),
// sorted by entry name.
QList<PackFile> listFiles(const QString& folder);

// Writes `files` into a new archive at `target`, replacing it. The archive is built under a
// temporary name and renamed into place only when complete: on failure nothing is left.
Result writeArchive(const QList<PackFile>& files, const QString& target,
                    const PackOptions& options = {});

// listFiles + writeArchive. A folder without files fails (an empty archive is no project).
Result pack(const QString& folder, const QString& target, int level = 3);

// What an archive may hold before it is refused unread. Sizes are the ones the archive
// declares; extraction also stops an entry that yields more than it declared.
struct UnpackLimits {
    qint64 maxEntries = 100000;
    qint64 maxTotalSize = qint64(64) << 30;  // sum of the declared uncompressed sizes
    // Written bytes per archive byte. Deflate shrinks the MP3s and pictures of a project or a
    // skin hardly at all and its text a few times; a ratio beyond this is a zip bomb.
    qint64 maxRatio = 100;
    qint64 maxDepth = 32;  // folder levels of an entry name
    // Free space the data must fit in; -1 asks the file system of the target folder.
    qint64 availableBytes = -1;
};

// Extracts every entry into `targetFolder` (created if missing), recreating folders and
// replacing existing files. Every entry is checked before anything is written; an archive
// with an unsafe entry is refused whole, and so is one whose entries share their data
// (overlapping entries, the trick of the small zip bombs), one beyond `limits` or one whose
// data would not fit in the free space. Nothing is ever written outside `targetFolder`, and
// no link found inside it is followed. A read or write error part-way leaves the entries
// extracted so far.
Result unpack(const QString& archive, const QString& targetFolder, const UnpackLimits& limits = {});

}  // namespace ZipEngine
