/*
 * Locates the skins folder and the files inside skins, resolving names through FileNames.
 * ListSkins merges several skins folders into one SkinShelf of ids with the folder holding each.
 * The path helpers fall back to the name as given, or to a stock picture, when a file is absent.
 */
#include "player/SkinFolders.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include "platform/FileNames.h"

namespace {

// Gives the path of `relativePath` under `base` only when it is a regular file; a folder or a
// missing entry gives an empty string.
QString existingFile(const QString& base, const QString& relativePath) {
    const QString path = FileNames::resolve(base, relativePath);
    return QFileInfo(path).isFile() ? path : QString();
}

}  // namespace

QString SkinsFolder(const QString& exeDir) {
    const QString found = FileNames::resolve(exeDir, QStringLiteral("Skins"));
    if (found.isEmpty()) {
        return FileNames::withSeparator(exeDir) + QStringLiteral("Skins/");
    }
    return FileNames::withSeparator(found);
}

QStringList ListSkinFolders(const QString& skinsFolder) {
    QStringList skins;
    if (skinsFolder.isEmpty()) {
        return skins;  // an empty path would list the current folder
    }
    // No sorting: the gallery shows the skins in the file system's own order. Hidden folders
    // count too; only "." and ".." are not entries.
    QDirIterator it(skinsFolder, QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        skins.append(it.fileName());
    }
    return skins;
}

SkinShelf ListSkins(const QStringList& skinsFolders) {
    SkinShelf shelf;
    QStringList seenFolders;
    for (const QString& folder : skinsFolders) {
        const QString canonical = QFileInfo(folder).canonicalFilePath();
        // Folders are compared by canonical path, so two spellings of one folder count once; a
        // folder that does not exist has an empty canonical path and is skipped.
        if (folder.isEmpty() || canonical.isEmpty() || seenFolders.contains(canonical)) {
            continue;
        }
        seenFolders.append(canonical);
        for (const QString& id : ListSkinFolders(folder)) {
            // Order comes from the first folder that lists an id, but the mapping is overwritten:
            // installation [Blue] then user [Blue, Red] gives ids Blue, Red, with Blue mapped to
            // the user's folder.
            if (!shelf.folderOf.contains(id)) {
                shelf.ids.append(id);
            }
            shelf.folderOf.insert(id, FileNames::withSeparator(folder));
        }
    }
    return shelf;
}

QString SkinFilePath(const QString& skinsFolder, const QString& skinId, const QString& fileName) {
    const QString skinFolder = FileNames::withSeparator(skinsFolder) + skinId + QLatin1Char('/');
    const QString actual = FileNames::findEntry(skinFolder, fileName);
    return skinFolder + (actual.isEmpty() ? fileName : actual);
}

QString SkinThumbnailPath(const QString& exeDir, const QString& skinsFolder,
                          const QString& skinId) {
    const QString thumbnail = SkinFilePath(skinsFolder, skinId, QStringLiteral("mp3player_s.jpg"));
    if (QFileInfo(thumbnail).isFile()) {
        return thumbnail;
    }
    const QString fallback = existingFile(exeDir, QStringLiteral("Files/NoImageThumb.bmp"));
    // If even the stock picture is missing, the built path is still returned; the tile's load of
    // it then fails and its picture stays blank.
    return fallback.isEmpty()
               ? FileNames::withSeparator(exeDir) + QStringLiteral("Files/NoImageThumb.bmp")
               : fallback;
}

QString SkinPreviewPath(const QString& skinsFolder, const QString& skinId) {
    const QString preview = SkinFilePath(skinsFolder, skinId, QStringLiteral("mp3player.jpg"));
    return QFileInfo(preview).isFile() ? preview : QString();
}
