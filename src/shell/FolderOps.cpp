/*
 * Folder helpers: ClearFolder hands the folder to EmptyFolderWithoutLinks. FirstMatch returns the
 * path of whichever entry matching the mask the listing yields first, hidden and system ones
 * included, or an empty string when none matches.
 */
#include "shell/FolderOps.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include "platform/FileNames.h"
#include "platform/FolderRemoval.h"

namespace {

constexpr QDir::Filters kEveryEntry =
    QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;

}  // namespace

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
