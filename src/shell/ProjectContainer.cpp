#include "shell/ProjectContainer.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

#include "platform/ZipEngine.h"

namespace {
constexpr int kProjectLevel = 3;
}

QString SaveLeftoverPrefix(const QString& target) {
    return QLatin1Char('.') + QFileInfo(target).fileName() + QStringLiteral(".saving");
}

void RemoveSaveLeftovers(const QString& target) {
    const QFileInfo info(target);
    const QString prefix = SaveLeftoverPrefix(target);
    // Compared by hand: a wildcard pattern would read "[" or "*" in a project's name.
    QDirIterator it(info.absolutePath(), QDir::Files | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        it.next();
        if (it.fileName().startsWith(prefix)) {
            QFile::remove(it.filePath());
        }
    }
}

Result PackProject(const QString& workDir, const QString& target) {
    const Result failed = Result::failure(QStringLiteral("Error in saving project"));
    RemoveSaveLeftovers(target);
    // libzip writes its own temporary file (this name + a random ending) and renames it here;
    // both names start with the prefix, so a save killed at any moment leaves only files that
    // the next save or open of this project removes.
    const QString temporary =
        QFileInfo(target).absolutePath() + QLatin1Char('/') + SaveLeftoverPrefix(target);
    if (!ZipEngine::pack(workDir, temporary, kProjectLevel)) {
        QFile::remove(temporary);
        return failed;
    }
    if (::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(target).constData()) !=
        0) {
        QFile::remove(temporary);
        return failed;
    }
    return Result::success();
}

Result UnpackProject(const QString& source, const QString& workDir) {
    if (!QFileInfo(source).isFile()) {
        return Result::failure(QStringLiteral("Error in opening project"));
    }
    if (!ZipEngine::unpack(source, workDir)) {
        return Result::failure(QStringLiteral("Incorrect project file"));
    }
    return Result::success();
}
