#include "playlist/Housekeeping.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <vector>

#include "document/PlayerDocument.h"
#include "platform/FileNames.h"
#include "playlist/MediaFiles.h"

namespace {

// Removes the stations without any child node; returns their positions, in ascending order.
QList<int> removeChildlessStations(pugi::xml_node root) {
    std::vector<pugi::xml_node> stations;
    for (pugi::xml_node station : root.children("station")) {
        stations.push_back(station);
    }
    QList<int> removed;
    for (int i = 0; i < int(stations.size()); ++i) {
        if (!stations[std::size_t(i)].first_child()) {
            root.remove_child(stations[std::size_t(i)]);
            removed.append(i);
        }
    }
    return removed;
}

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

DocumentResult<QList<int>> RemoveEmptyAlbums(PlayerDocument& document) {
    const QString path = document.documentPath();
    if (!QFileInfo(path).isFile()) {
        return {Result::success()};
    }
    if (Result loaded = document.load(LoadMessage::Open); !loaded) {
        return {loaded};
    }
    // An unchanged file is not rewritten; the views are reloaded either way.
    const QList<int> removed = removeChildlessStations(document.root());
    if (!removed.isEmpty()) {
        if (Result saved = document.save(); !saved) {
            return {saved};
        }
    }
    return {document.LoadPlayerDocument(path), removed};
}

Result RemoveUnreferencedMedia(PlayerDocument& document, const QString& workDir) {
    // A document that cannot be read names no file: deleting then would empty both folders.
    if (!document.load(LoadMessage::Open)) {
        return Result::failure(DocumentMessages::saveFailed());
    }
    const pugi::xml_node root = document.root();
    const QSet<QString> music = MediaFiles::referencedPaths(root, "file");
    const QSet<QString> pictures = MediaFiles::referencedPaths(root, "artistpic");
    deleteUnreferenced(workDir, QStringLiteral("radio"), music);
    deleteUnreferenced(workDir, QStringLiteral("images"), pictures);
    return Result::success();
}
