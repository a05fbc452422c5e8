/*
 * Small helpers over folder contents: ClearFolder hands the work to EmptyFolderWithoutLinks and
 * ignores its result, and FirstMatch builds the full path of the first entry that passes the mask.
 */
#include "platform/FolderOps.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include "platform/FileNames.h"
#include "platform/FolderRemoval.h"

void ClearFolder(const QString& folder) {
    EmptyFolderWithoutLinks(folder);
}

QString FirstMatch(const QString& folder, const QString& mask) {
    QDirIterator it(folder, {mask}, kEveryEntry);
    if (!it.hasNext()) {
        return {};
    }
    it.next();
    return FileNames::withSeparator(folder) + it.fileName();
}
