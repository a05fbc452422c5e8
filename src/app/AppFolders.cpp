/*
 * Works out every folder the program uses, from the platform or from inputs a test passes in.
 * DetectInstallLayout decides whether the data sits beside the executable or in a shared
 * installation, and PlatformFolderInputs adds the user's platform folders only for an installed
 * layout. FolderNamesFor turns the inputs into names without touching the disk, ResolveAppFolders
 * adds a freshly made scratch folder, and CreateStartupFolders then creates what is missing.
 * CreateStartupFolders takes its base from the ProjectDir the naming step produced, so it must run
 * after it. RemoveScratchDir ends the run.
 */
#include "app/AppFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "platform/FileNames.h"
#include "platform/FolderRemoval.h"

namespace {

// The name of the folders an installed program makes among the user's folders.
const QString kUserFolderName = QStringLiteral("BrelRidadPlayer");

// Strips every trailing '/', so "a//" gives "a"; without this, QFileInfo::path() would return the
// folder itself instead of its parent.
QString withoutTrailingSeparators(QString path) {
    while (path.endsWith(QLatin1Char('/'))) {
        path.chop(1);
    }
    return path;
}

// The folder of an installed program among the user's documents.
QString projectsBase(const AppFolders& folders) {
    return FolderBelow(folders.UserDir, kUserFolderName);
}

// `base` + `name` + '/', creating the folder unless one of that name (any case) exists.
QString EnsureFolderBelow(const QString& base, const QString& name) {
    const QString folder = FolderBelow(base, name);
    if (!QFileInfo(folder).isDir()) {
        QDir().mkpath(folder);
    }
    return folder;
}

// An empty result from FileNames::resolve means lang/language.xml was not found below `folder`.
bool holdsInstallationData(const QString& folder) {
    return !FileNames::resolve(folder, QStringLiteral("lang/language.xml")).isEmpty();
}

// `folder` when it exists, else `fallback`.
QString existingOr(const QString& folder, const QString& fallback) {
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : fallback;
}

QString platformLocation(QStandardPaths::StandardLocation location) {
    return QStandardPaths::writableLocation(location);
}

}  // namespace

// The executable's folder is tried first, so a build folder keeps its own data even where an
// installed copy exists. Example: "/usr/bin/" gives cleanPath("/usr/bin/../share/brelplayer") +
// "/" = "/usr/share/brelplayer/".
InstallLayout DetectInstallLayout(const QString& executableDir) {
    const QString exeDir = FileNames::withSeparator(executableDir);
    if (holdsInstallationData(exeDir)) {
        return {exeDir, false};
    }
    const QString shared =
        QDir::cleanPath(exeDir + QStringLiteral("../share/brelplayer")) + QLatin1Char('/');
    if (holdsInstallationData(shared)) {
        return {shared, true};
    }
    return {exeDir, false};
}

// The configuration folder gets no fallback, so an empty platform answer leaves isSet() false and
// the layout beside the executable in force.
UserFolderInputs PlatformUserFolders() {
    const QString home = QDir::homePath();
    const QString documents = existingOr(platformLocation(QStandardPaths::DocumentsLocation), home);
    return {platformLocation(QStandardPaths::GenericConfigLocation), documents,
            existingOr(platformLocation(QStandardPaths::MusicLocation), documents),
            existingOr(platformLocation(QStandardPaths::PicturesLocation), documents)};
}

// A build-folder layout leaves `inputs.user` empty, which keeps every written folder beside the
// executable.
FolderInputs PlatformFolderInputs(const QString& appDataDir, const QString& tempBase) {
    const InstallLayout layout = DetectInstallLayout(ApplicationExeDir());
    FolderInputs inputs{layout.dataDir, appDataDir, tempBase};
    if (layout.installed) {
        inputs.user = PlatformUserFolders();
    }
    return inputs;
}

QString PlatformDataBase() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

QString ApplicationExeDir() {
    return FileNames::withSeparator(QCoreApplication::applicationDirPath());
}

// Trailing separators go first, so "/data/" and "/data" both give "/data/BrelRidadPlayer/".
QString AppDataDirFor(const QString& dataBase) {
    return withoutTrailingSeparators(dataBase) + QStringLiteral("/BrelRidadPlayer/");
}

QString PrepareAppDataDir(const QString& dataBase) {
    const QString folder = AppDataDirFor(dataBase);
    QDir().mkpath(folder);
    return folder;
}

// A base of only spaces counts as blank. QTemporaryDir fills in the XXXXXX and makes the folder;
// isValid() is false when that fails.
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

// An empty name means no scratch folder was made, so nothing is removed.
void RemoveScratchDir(const QString& scratchDir) {
    if (!scratchDir.isEmpty()) {
        RemoveFolderWithoutLinks(scratchDir);
    }
}

AppFolders ResolveAppFolders(const FolderInputs& inputs) {
    AppFolders folders = FolderNamesFor(inputs);
    folders.ScratchDir = PrepareScratchDir(inputs.tempBase);
    return folders;
}

// Only configDir decides the installed branch. Installed example: documents "/home/u/Documents/"
// gives ProjectDir "/home/u/Documents/BrelRidadPlayer/Project/", and ConfigDir is configDir +
// "BrelRidadPlayer/".
AppFolders FolderNamesFor(const FolderInputs& inputs) {
    AppFolders folders;
    folders.ExeDir = FileNames::withSeparator(inputs.exeDir);
    folders.AppDataDir = FileNames::withSeparator(inputs.appDataDir);
    folders.WorkDir = folders.AppDataDir + QStringLiteral("Work/");
    const UserFolderInputs& user = inputs.user;
    if (user.isSet()) {
        folders.ConfigDir =
            FileNames::withSeparator(user.configDir) + kUserFolderName + QLatin1Char('/');
        folders.UserDir = FileNames::withSeparator(user.documentsDir);
        folders.MusicDir = FileNames::withSeparator(user.musicDir);
        folders.ImageDir = FileNames::withSeparator(user.picturesDir);
        folders.UserSkinsDir = folders.AppDataDir + QStringLiteral("Skins/");
        // Project and Publish sit together in a folder of their own among the user's documents.
        folders.ProjectDir = FolderBelow(projectsBase(folders), QStringLiteral("Project"));
        folders.PublishDir = FolderBelow(projectsBase(folders), QStringLiteral("Publish"));
        return folders;
    }
    folders.ConfigDir = folders.ExeDir;
    folders.UserDir = folders.ExeDir;
    folders.MusicDir = FolderBelow(folders.ExeDir, QStringLiteral("files/ridad"));
    folders.ImageDir = FolderBelow(folders.ExeDir, QStringLiteral("files/image"));
    folders.UserSkinsDir = FolderBelow(folders.ExeDir, QStringLiteral("Skins"));
    folders.ProjectDir = FolderBelow(folders.ExeDir, QStringLiteral("Project"));
    folders.PublishDir = FolderBelow(folders.ExeDir, QStringLiteral("Publish"));
    return folders;
}

// ConfigDir is created too, so the settings file can be written there. Resolving Project and
// Publish again picks up the spelling of a folder that exists by now.
void CreateStartupFolders(AppFolders& folders) {
    for (const QString& folder : {folders.WorkDir, folders.ConfigDir}) {
        if (!QFileInfo(folder).isDir()) {
            QDir().mkpath(folder);
        }
    }
    // Both live in one folder: the installation's, or the program's among the user's documents.
    const QString base = QFileInfo(withoutTrailingSeparators(folders.ProjectDir)).path();
    folders.ProjectDir = EnsureFolderBelow(base, QStringLiteral("Project"));
    folders.PublishDir = EnsureFolderBelow(base, QStringLiteral("Publish"));
}

// When resolve finds a match that is a file rather than a folder, the name is spelled as given.
QString FolderBelow(const QString& base, const QString& relativeFolder) {
    const QString existing = FileNames::resolve(base, relativeFolder);
    if (!existing.isEmpty() && QFileInfo(existing).isDir()) {
        return FileNames::withSeparator(existing);
    }
    return FileNames::withSeparator(FileNames::withSeparator(base) + relativeFolder);
}
