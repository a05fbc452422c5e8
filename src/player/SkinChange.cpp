/*
 * Checks skin folders, installs skin packages and copies the player runtime into a project. An
 * install unpacks the package into a scratch folder and checks every top-level folder there with
 * `IsCompleteSkinFolder`. Only when all of them pass are they copied into the skins folder. The
 * scratch folder is emptied afterwards whatever happened. The runtime refresh copies each file of
 * the installation's common folder on its own, so one failure does not stop the rest.
 */
#include "player/SkinChange.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "document/PlayerDocument.h"
#include "document/SkinLayout.h"
#include "platform/AtomicWrite.h"
#include "platform/FileNames.h"
#include "platform/FolderCopy.h"
#include "platform/FolderOps.h"
#include "platform/FolderRemoval.h"
#include "shell/ProjectContainer.h"

ResultOf<QString> MergeSkinDescriptor(PlayerDocument& project, const QString& descriptorPath) {
    return project.mergeSkinDescriptor(descriptorPath);
}

bool IsCompleteSkinFolder(const QString& folder) {
    const QString descriptorPath = FileNames::resolve(folder, QStringLiteral("mp3player.xml"));
    const QString moviePath = FileNames::resolve(folder, QStringLiteral("mp3player.swf"));
    // An empty path from `FileNames::resolve` means the file was not found; the movie must also be
    // a regular file, not a folder.
    if (descriptorPath.isEmpty() || moviePath.isEmpty() || !QFileInfo(moviePath).isFile()) {
        return false;
    }
    QFile movie(moviePath);
    // The movie only has to open for reading; the descriptor must load as a player data document.
    return movie.open(QIODevice::ReadOnly) && IsPlayerDataFile(descriptorPath);
}

namespace {

// The skin folders at the top of an unpacked package; empty when any of them is incomplete.
QStringList completeSkinFolders(const QString& installFolder) {
    // Only folders count, hidden ones included and symbolic links excluded, so loose files never
    // block an install. One incomplete folder returns an empty list, which installs nothing; an
    // empty package gives an empty list too.
    QStringList skins;
    for (const QString& name :
         QDir(installFolder)
             .entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks)) {
        if (!IsCompleteSkinFolder(installFolder + name)) {
            return {};
        }
        skins.append(name);
    }
    return skins;
}

}  // namespace

SkinInstallOutcome InstallSkinPackage(const QString& packagePath, const QString& scratchDir,
                                      const QString& skinsFolder) {
    // Made in every case, but used only when `scratchDir` is empty or not a folder; it lives until
    // the function returns.
    QTemporaryDir ownScratch;
    const bool scratchUsable = !scratchDir.isEmpty() && QFileInfo(scratchDir).isDir();
    const QString scratch =
        FileNames::withSeparator(scratchUsable ? scratchDir : ownScratch.path());
    const QString installFolder = scratch + QStringLiteral("install/");
    // Whatever an earlier install left must not mix with this package.
    RemoveFolderWithoutLinks(installFolder);
    SkinInstallOutcome outcome;
    if (const Result unpacked = UnpackProject(packagePath, installFolder); !unpacked) {
        outcome.unpackMessage = unpacked.message();
    } else {
        const QString skins = FileNames::withSeparator(skinsFolder);
        const QStringList complete = completeSkinFolders(installFolder);
        for (const QString& name : complete) {
            // The copy stops at the first failure; skins copied before it stay in the skins
            // folder.
            if (const Result copied = CopyFolderTree(installFolder + name, skins + name); !copied) {
                outcome.copyMessage = copied.message();
                break;
            }
        }
        // True only when at least one complete skin was found and every copy succeeded; an unpack
        // failure leaves it false.
        outcome.installed = !complete.isEmpty() && outcome.copyMessage.isEmpty();
    }
    // Runs after success and failure alike, so the next install starts from an empty scratch
    // folder.
    ClearFolder(scratch);
    return outcome;
}

Result RefreshPlayerRuntime(const QString& exeDir, const QString& workDir) {
    const QString common = FileNames::withSeparator(exeDir) + QStringLiteral("files/common/");
    // Only the regular files directly in the common folder are copied; subfolders and links are
    // left out.
    const QFileInfoList files = QDir(common).entryInfoList(QDir::Files | QDir::NoSymLinks);
    QStringList failed;
    for (const QFileInfo& file : files) {
        QFile source(file.filePath());
        const bool read = source.open(QIODevice::ReadOnly);
        const QByteArray bytes = read ? source.readAll() : QByteArray();
        // Written whole or not at all: a project never keeps half a runtime.
        if (!read || source.error() != QFile::NoError ||
            !writeFileAtomically(FileNames::withSeparator(workDir) + file.fileName(), bytes)) {
            failed << file.fileName();
        }
    }
    // The loop has already tried every file, so the message names all the files that failed,
    // joined with commas.
    if (!failed.isEmpty()) {
        return Result::failure(
            QStringLiteral("The player files %1 could not be brought up to date.")
                .arg(failed.join(QStringLiteral(", "))));
    }
    return Result::success();
}
