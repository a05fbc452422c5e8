/*
 * Looks up names without regard to case: resolve walks a relative path one part at a time, and
 * findEntry tries the exact name first, then scans the folder comparing case-folded names.
 * Separators are normalised and empty parts skipped.
 */
#include "platform/FileNames.h"

#include <QDir>
#include <QDirIterator>

#include "platform/FolderOps.h"

namespace FileNames {

bool sameName(const QString& a, const QString& b) {
    // Case folding covers the whole Unicode range, not only ASCII letters.
    return a.toCaseFolded() == b.toCaseFolded();
}

QString findEntry(const QString& folder, const QString& name) {
    if (name.isEmpty()) {
        return {};
    }
    const QDir dir(folder);
    // The exact name is tried first; otherwise the first case-folded match in directory order
    // wins.
    if (dir.exists(name)) {
        return name;
    }
    QDirIterator it(folder, kEveryEntry);
    while (it.hasNext()) {
        it.next();
        if (sameName(it.fileName(), name)) {
            return it.fileName();
        }
    }
    return {};
}

QString resolve(const QString& base, const QString& relativePath) {
    // "/data" and "skins/blue" give "/data/Skins/Blue" when that casing exists; an empty relative
    // path gives the base with its '/'.
    QString current = withSeparator(base);
    const QStringList parts =
        QDir::fromNativeSeparators(relativePath).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString actual = findEntry(current, parts.at(i));
        if (actual.isEmpty()) {
            return {};
        }
        current += actual;
        if (i + 1 < parts.size()) {
            current += QLatin1Char('/');
        }
    }
    return current;
}

QString withSeparator(const QString& path) {
    // An empty path stays empty.
    if (path.isEmpty() || path.endsWith(QLatin1Char('/'))) {
        return path;
    }
    return path + QLatin1Char('/');
}

}  // namespace FileNames
