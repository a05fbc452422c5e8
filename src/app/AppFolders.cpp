#include "app/AppFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "platform/FileNames.h"
#include "platform/FolderRemoval.h"

namespace {

QString withoutTrailingSeparators(QString path) {
    while (path.endsWith(QLatin1Char('/'))) {
        path.chop(1);
    }
    return path;
}

// `base` + `name` + '/', creating the folder unless one of that name (any case) exists.
QString EnsureFolderBelow(const QString& base, const QString& name) {
    const QString folder = FolderBelow(base, name);
    if (!QFileInfo(folder).isDir()) {
        QDir().mkpath(folder);
    }
    return folder;
}

}  // namespace

QString PlatformDataBase() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

QString ApplicationExeDir() {
    return FileNames::withSeparator(QCoreApplication::applicationDirPath());
}

QString AppDataDirFor(const QString& dataBase) {
    return withoutTrailingSeparators(dataBase) + QStringLiteral("/BrelRidadPlayer/");
}

QString PrepareAppDataDir(const QString& dataBase) {
    const QString folder = AppDataDirFor(dataBase);
    QDir().mkpath(folder);
    return folder;
}

QString PrepareScratchDir(const QString& tempBase) {
    const QString base = tempBase.trimmed();
    if (base.isEmpty()) {
        return {};
    }
    QDir().mkpath(base);
    QTemporaryDir folder(FileNames::withSeparator(base) +
                         QStringLiteral("Mp3PlayerProjectTest-XXXXXX"));
    if (!folder.isValid()) {
        return {};
    }
    folder.setAutoRemove(false);  // lives until RemoveScratchDir at the end of the run
    return FileNames::withSeparator(folder.path());
}

void RemoveScratchDir(const QString& scratchDir) {
    if (!scratchDir.isEmpty()) {
        RemoveFolderWithoutLinks(scratchDir);
    }
}

AppFolders ResolveAppFolders(const FolderInputs& inputs) {
    AppFolders folders;
    folders.ExeDir = FileNames::withSeparator(inputs.exeDir);
    folders.AppDataDir = FileNames::withSeparator(inputs.appDataDir);
    folders.WorkDir = folders.AppDataDir + QStringLiteral("Work/");
    folders.ScratchDir = PrepareScratchDir(inputs.tempBase);
    folders.ProjectDir = FolderBelow(folders.ExeDir, QStringLiteral("Project"));
    folders.PublishDir = FolderBelow(folders.ExeDir, QStringLiteral("Publish"));
    return folders;
}

void CreateStartupFolders(AppFolders& folders) {
    if (!QFileInfo(folders.WorkDir).isDir()) {
        QDir().mkpath(folders.WorkDir);
    }
    folders.ProjectDir = EnsureFolderBelow(folders.ExeDir, QStringLiteral("Project"));
    folders.PublishDir = EnsureFolderBelow(folders.ExeDir, QStringLiteral("Publish"));
}

QString FolderBelow(const QString& base, const QString& relativeFolder) {
    const QString existing = FileNames::resolve(base, relativeFolder);
    if (!existing.isEmpty() && QFileInfo(existing).isDir()) {
        return FileNames::withSeparator(existing);
    }
    return FileNames::withSeparator(FileNames::withSeparator(base) + relativeFolder);
}
