#include "platform/FolderCopy.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "platform/FolderOps.h"

namespace {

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

// What a copy could not do, reported once at its end.
struct CopyFailures {
    int count = 0;
    QString first;  // the first failure, in words

    void add(const QString& path, const QString& reason) {
        if (count++ == 0) {
            first = path + QStringLiteral(": ") + reason;
        }
    }
};

// Removes a link standing where a file or folder is to go; the link's target is untouched.
void removeLinkAt(const QString& path) {
    if (QFileInfo(path).isSymLink()) {
        QFile::remove(path);
    }
}

// Copies one file through a temporary file that is renamed over `to` only when complete.
void copyFile(const QString& from, const QString& to, CopyFailures& failures) {
    removeLinkAt(to);
    if (QFileInfo(to).isDir()) {
        failures.add(to, QStringLiteral("a folder of that name is in the way"));
        return;
    }
    QFile in(from);
    QSaveFile out(to);
    out.setDirectWriteFallback(false);
    if (!in.open(QIODevice::ReadOnly)) {
        failures.add(from, in.errorString());
        return;
    }
    if (!out.open(QIODevice::WriteOnly)) {
        failures.add(to, out.errorString());
        return;
    }
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    for (;;) {
        const qint64 n = in.read(buffer.data(), buffer.size());
        if (n < 0 || (n > 0 && out.write(buffer.constData(), n) != n)) {
            failures.add(to, n < 0 ? in.errorString() : out.errorString());
            out.cancelWriting();
            return;
        }
        if (n == 0) {
            break;
        }
    }
    if (!out.commit()) {
        failures.add(to, out.errorString());
        return;
    }
    QFile::setPermissions(to, in.permissions());
}

void copyTree(const QString& source, const QString& destination, CopyFailures& failures) {
    if (!QDir().mkpath(destination)) {
        failures.add(destination, QStringLiteral("cannot create the folder"));
        return;
    }
    QDirIterator it(source, kEveryEntry);
    while (it.hasNext()) {
        it.next();
        const QFileInfo entry = it.fileInfo();
        const QString target = destination + QLatin1Char('/') + entry.fileName();
        if (entry.isSymLink() || (!entry.isDir() && !entry.isFile())) {
            // The program never makes links or special files; their targets are not ours.
            qWarning("Not copied, not a plain file or folder: %s",
                     qUtf8Printable(entry.absoluteFilePath()));
        } else if (entry.isDir()) {
            removeLinkAt(target);
            copyTree(entry.absoluteFilePath(), target, failures);
        } else {
            copyFile(entry.absoluteFilePath(), target, failures);
        }
    }
}

}  // namespace

bool LiesWithinFolder(const QString& path, const QString& folder) {
    // Resolved paths see through links, so a path reached by a link is caught too.
    const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
    return !canonicalFolder.isEmpty() && isSameOrInside(resolvedPath(path), canonicalFolder);
}

Result CopyFolderTree(const QString& source, const QString& destination) {
    const QString canonicalSource = QFileInfo(source).canonicalFilePath();
    if (canonicalSource.isEmpty()) {
        return Result::failure(QStringLiteral("Cannot read the folder ") + source);
    }
    if (LiesWithinFolder(destination, canonicalSource)) {
        return Result::failure(QStringLiteral("Cannot copy the folder ") + source +
                               QStringLiteral(" into itself"));
    }
    CopyFailures failures;
    copyTree(canonicalSource, QDir::cleanPath(destination), failures);
    if (failures.count > 0) {
        return Result::failure(QStringLiteral("%1 file(s) could not be copied; the first: %2")
                                   .arg(failures.count)
                                   .arg(failures.first));
    }
    return Result::success();
}
