#include "shell/FolderOps.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include "platform/FileNames.h"

namespace {

constexpr QDir::Filters kEveryEntry =
    QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;

}  // namespace

void ClearFolder(const QString& folder) {
    if (folder.isEmpty()) {
        return;
    }
    QDirIterator it(folder, kEveryEntry);
    while (it.hasNext()) {
        it.next();
        const QFileInfo entry = it.fileInfo();
        if (entry.isDir() && !entry.isSymLink()) {
            const QString sub = entry.absoluteFilePath();
            ClearFolder(sub);
            QDir().rmdir(sub);
        } else {
            QFile::remove(entry.absoluteFilePath());
        }
    }
}

QString FirstMatch(const QString& folder, const QString& mask) {
    QDirIterator it(folder, {mask}, kEveryEntry);
    if (!it.hasNext()) {
        return {};
    }
    it.next();
    return FileNames::withSeparator(folder) + it.fileName();
}
