#include "publishing/FolderCopy.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace {

constexpr QDir::Filters kEveryEntry =
    QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;

bool isSameOrInside(const QString& inner, const QString& outer) {
    const QString prefix = outer.endsWith(QLatin1Char('/')) ? outer : outer + QLatin1Char('/');
    return inner == outer || inner.startsWith(prefix);
}

// The path with links resolved even when its last parts do not exist yet: the nearest existing
// folder is made canonical and the rest appended.
QString resolvedPath(const QString& path) {
    QString existing = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QString rest;
    while (!QFileInfo::exists(existing) && existing != QStringLiteral("/")) {
        const QFileInfo info(existing);
        rest = QLatin1Char('/') + info.fileName() + rest;
        existing = info.absolutePath();
    }
    return QDir::cleanPath(QFileInfo(existing).canonicalFilePath() + rest);
}

void copyFile(const QString& from, const QString& to) {
    if (QFileInfo(to).isDir()) {
        return;
    }
    QFile::remove(to);  // QFile::copy never overwrites
    QFile::copy(from, to);
}

void copyTree(const QString& source, const QString& destination) {
    QDir().mkpath(destination);
    QDirIterator it(source, kEveryEntry);
    while (it.hasNext()) {
        it.next();
        const QFileInfo entry = it.fileInfo();
        const QString target = destination + QLatin1Char('/') + entry.fileName();
        if (entry.isDir()) {
            if (!entry.isSymLink()) {
                copyTree(entry.absoluteFilePath(), target);
            }
        } else {
            copyFile(entry.absoluteFilePath(), target);
        }
    }
}

}  // namespace

bool LiesWithinFolder(const QString& path, const QString& folder) {
    // Resolved paths see through links, so a path reached by a link is caught too.
    const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
    return !canonicalFolder.isEmpty() && isSameOrInside(resolvedPath(path), canonicalFolder);
}

bool CopyFolderTree(const QString& source, const QString& destination) {
    const QString canonicalSource = QFileInfo(source).canonicalFilePath();
    if (canonicalSource.isEmpty() || LiesWithinFolder(destination, canonicalSource)) {
        return false;
    }
    copyTree(canonicalSource, QDir::cleanPath(destination));
    return true;
}
