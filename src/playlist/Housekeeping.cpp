#include "playlist/Housekeeping.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include "document/PlayerDocument.h"
#include "platform/FileNames.h"
#include "playlist/MediaFiles.h"

namespace {

// The folders of `workDir` named `name` in any letter case.
QStringList foldersNamed(const QString& workDir, const QString& name) {
    QStringList folders;
    // A linked folder is not the project's: nothing in it is deleted.
    QDirIterator it(workDir, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    while (it.hasNext()) {
        it.next();
        if (FileNames::sameName(it.fileName(), name)) {
            folders.append(it.filePath());
        }
    }
    return folders;
}

// Deletes the files directly in the `prefix` folders of `workDir` whose "prefix/name" is not
// referenced. A file that cannot be deleted stays, silently.
void deleteUnreferenced(const QString& workDir, const QString& prefix,
                        const QSet<QString>& referenced) {
    for (const QString& folder : foldersNamed(workDir, prefix)) {
        QDirIterator it(folder,
                        QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks);
        while (it.hasNext()) {
            it.next();
            if (!referenced.contains(
                    MediaFiles::comparable(prefix + QLatin1Char('/') + it.fileName()))) {
                QFile::remove(it.filePath());
            }
        }
    }
}

}  // namespace

ResultOf<QList<int>> RemoveEmptyAlbums(PlayerDocument& document) {
    const QString path = document.documentPath();
    if (!QFileInfo(path).isFile()) {
        return QList<int>();
    }
    // An unchanged file is not rewritten; the views are reloaded either way.
    const ResultOf<QList<int>> removed = document.removeChildlessAlbums();
    if (!removed.ok()) {
        return removed;
    }
    if (Result reloaded = document.LoadPlayerDocument(path); !reloaded) {
        return reloaded;
    }
    return removed;
}

Result RemoveUnreferencedMedia(PlayerDocument& document, const QString& workDir) {
    // A document that cannot be read names no file: deleting then would empty both folders.
    const ResultOf<QStringList> music = document.songFieldValues("file");
    const ResultOf<QStringList> pictures = document.songFieldValues("artistpic");
    if (!music.ok() || !pictures.ok()) {
        return Result::failure(DocumentMessages::saveFailed());
    }
    deleteUnreferenced(workDir, QStringLiteral("radio"), MediaFiles::localPaths(music.value()));
    deleteUnreferenced(workDir, QStringLiteral("images"), MediaFiles::localPaths(pictures.value()));
    return Result::success();
}
