/*
 * Reduces stored song values to a set of case-folded paths with forward slashes, so files on disk
 * can be checked against them. Web addresses are left out of the set.
 */
#include "playlist/MediaFiles.h"

namespace MediaFiles {

bool isRemote(const QString& value) {
    // Trimming first means leading spaces do not hide the scheme.
    const QString address = value.trimmed();
    return address.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
           address.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

QString comparable(QString path) {
    return path.replace(QLatin1Char('\\'), QLatin1Char('/')).toCaseFolded();
}

QSet<QString> localPaths(const QStringList& values) {
    QSet<QString> paths;
    for (const QString& value : values) {
        if (!isRemote(value)) {
            paths.insert(comparable(value));
        }
    }
    return paths;
}

}  // namespace MediaFiles
