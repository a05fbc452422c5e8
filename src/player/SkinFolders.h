#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// Where the installed skins live and which files of a skin the gallery and its callers use.
// Every name is looked up without regard to letter case ("Skins" and "skins" are one folder).

// The installation's skins folder, ending in '/': the existing entry of `exeDir` named "Skins"
// in any case, or `exeDir` + "Skins/" when there is none.
QString SkinsFolder(const QString& exeDir);

// Names of the subfolders of `skinsFolder` (the skin ids), in the order the file system lists
// them; empty when the folder is missing. Files are not skins and are left out.
QStringList ListSkinFolders(const QString& skinsFolder);

// `skinsFolder` + `skinId` + "/" + the file's actual name; the name as given when the file is
// missing, so a caller that uses the path reports the missing file itself.
QString SkinFilePath(const QString& skinsFolder, const QString& skinId, const QString& fileName);

// The tile picture of a skin: its "mp3player_s.jpg", or the installation's
// "Files/NoImageThumb.bmp" when the skin has none.
QString SkinThumbnailPath(const QString& exeDir, const QString& skinsFolder, const QString& skinId);

// The large preview picture "mp3player.jpg" of a skin; empty when the skin has none.
QString SkinPreviewPath(const QString& skinsFolder, const QString& skinId);

// The skins of several skins folders: the installation's, then the user's own, where installed
// packages go. Each id is listed once, where its first folder lists it; when two folders hold
// the same id (a user's installed copy of a shipped skin) the later one is used.
struct SkinShelf {
    QStringList ids;
    QHash<QString, QString> folderOf;  // skin id -> the skins folder that holds it
    // The skins folder holding `skinId`; `fallback` for an id not on the shelf.
    QString folderFor(const QString& skinId, const QString& fallback) const {
        return folderOf.value(skinId, fallback);
    }
};
// Lists the skins of `skinsFolders` in order; the same folder named twice counts once.
SkinShelf ListSkins(const QStringList& skinsFolders);
