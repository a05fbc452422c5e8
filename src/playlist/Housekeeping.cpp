#include "playlist/Housekeeping.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <vector>

#include "document/DocumentNodes.h"
#include "document/PlayerDocument.h"
#include "platform/FileNames.h"

namespace {

// Removes the stations without any child node, last to first; true when one was removed.
bool removeChildlessStations(pugi::xml_node root) {
    std::vector<pugi::xml_node> stations;
    for (pugi::xml_node station : root.children("station")) {
        stations.push_back(station);
    }
    bool removed = false;
    for (auto it = stations.rbegin(); it != stations.rend(); ++it) {
        if (!it->first_child()) {
            root.remove_child(*it);
            removed = true;
        }
    }
    return removed;
}

// The form in which a stored path and a file on disk are compared: forward slashes (old
// documents may hold backslashes) and no letter case.
QString comparable(QString path) {
    return path.replace(QLatin1Char('\\'), QLatin1Char('/')).toCaseFolded();
}

bool isRemote(const QString& value) {
    return value.toLower().contains(QLatin1String("http://"));
}

// Every local value of song field `field` ("file" or "artistpic") in comparable form.
QSet<QString> referencedPaths(pugi::xml_node root, const char* field) {
    QSet<QString> paths;
    for (pugi::xml_node station : root.children("station")) {
        for (pugi::xml_node song : station.children("song")) {
            for (pugi::xml_node node : song.children(field)) {
                const QString value = DocumentNodes::elementText(node);
                if (!value.isEmpty() && !isRemote(value)) {
                    paths.insert(comparable(value));
                }
            }
        }
    }
    return paths;
}

// The folders of `workDir` named `name` in any letter case.
QStringList foldersNamed(const QString& workDir, const QString& name) {
    QStringList folders;
    QDirIterator it(workDir, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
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
        QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
        while (it.hasNext()) {
            it.next();
            if (!referenced.contains(comparable(prefix + QLatin1Char('/') + it.fileName()))) {
                QFile::remove(it.filePath());
            }
        }
    }
}

}  // namespace

Result RemoveEmptyAlbums(PlayerDocument& document) {
    const QString path = document.documentPath();
    if (!QFileInfo(path).isFile()) {
        return Result::success();
    }
    if (Result loaded = document.load(LoadMessage::Open); !loaded) {
        return loaded;
    }
    // An unchanged file is not rewritten; the views are reloaded either way.
    if (removeChildlessStations(document.root())) {
        if (Result saved = document.save(); !saved) {
            return saved;
        }
    }
    return document.LoadPlayerDocument(path);
}

Result RemoveUnreferencedMedia(PlayerDocument& document, const QString& workDir) {
    // A document that cannot be read names no file: deleting then would empty both folders.
    if (!document.load(LoadMessage::Open)) {
        return Result::failure(DocumentMessages::saveFailed());
    }
    const pugi::xml_node root = document.root();
    const QSet<QString> music = referencedPaths(root, "file");
    const QSet<QString> pictures = referencedPaths(root, "artistpic");
    deleteUnreferenced(workDir, QStringLiteral("radio"), music);
    deleteUnreferenced(workDir, QStringLiteral("images"), pictures);
    return Result::success();
}
