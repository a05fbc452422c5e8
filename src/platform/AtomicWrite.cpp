/*
 * Replaces a file by writing a hidden temporary in the same folder and renaming it over the
 * target, so the target holds either the old bytes or the new ones. On any failure the temporary
 * is removed and the target is left as it was.
 */
#include "platform/AtomicWrite.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <filesystem>
#include <system_error>

namespace {

std::filesystem::path nativePath(const QString& path) {
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

}  // namespace

Result writeFileAtomically(const QString& path, const QByteArray& bytes) {
    const QFileInfo info(path);
    // A symbolic link stays a link: the file it points to is the one replaced.
    const QString target = info.isSymLink() ? info.symLinkTarget() : info.absoluteFilePath();
    const QFileInfo targetInfo(target);

    QTemporaryFile temporary(targetInfo.absolutePath() + QStringLiteral("/.") +
                             targetInfo.fileName() + QStringLiteral(".XXXXXX"));
    if (!temporary.open()) {
        return Result::failure(temporary.errorString());
    }
    if (temporary.write(bytes) != bytes.size() || !temporary.flush()) {
        return Result::failure(temporary.errorString());
    }
    // An existing file keeps its permissions; a new one is readable and writable by its owner and
    // readable by group and others.
    temporary.setPermissions(targetInfo.exists()
                                 ? QFile::permissions(target)
                                 : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser |
                                       QFile::WriteUser | QFile::ReadGroup | QFile::ReadOther);
    temporary.close();

    std::error_code error;
    std::filesystem::rename(nativePath(temporary.fileName()), nativePath(target), error);
    if (error) {
        return Result::failure(QString::fromStdString(error.message()));
    }
    // The temporary name is gone now; do not let the destructor remove a file of that name.
    temporary.setAutoRemove(false);
    return Result::success();
}
