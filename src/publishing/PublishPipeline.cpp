#include "publishing/PublishPipeline.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include "platform/FileNames.h"
#include "platform/FolderCopy.h"
#include "platform/FolderOps.h"
#include "publishing/PageFilling.h"

namespace {

const QString kInsideWorkFolder = QStringLiteral(
    "The publish folder cannot be the project's working folder or a folder inside it.\n"
    "Please choose another folder.");
const QString kNoPublishFolder = QStringLiteral("No publish folder was chosen.");
const QString kWorkFolderUnreadable =
    QStringLiteral("The project's working folder cannot be read, so nothing was published.");
const QString kCopyFailed = QStringLiteral(
    "The player was not published: not every file could be copied into the publish folder.\n");

// Names of the entries of `folder` that equal `name` without regard to case.
QStringList entriesNamed(const QString& folder, const QString& name, QDir::Filters filters) {
    QStringList found;
    QDirIterator it(folder, filters | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        if (FileNames::sameName(it.fileName(), name)) {
            found.append(it.fileName());
        }
    }
    return found;
}

// Deletes every file of `folder` named `name` in any letter case; failures pass silently.
void removeFilesNamed(const QString& folder, const QString& name) {
    for (const QString& entry : entriesNamed(folder, name, QDir::Files)) {
        QFile::remove(folder + entry);
    }
}

// Gives a subfolder named `lower` in another letter case its lower-case name. Where the
// lower-case folder exists already (an earlier publish), the other one is merged into it, as
// a file system without letter case would have done in the copy; it is removed only when
// everything in it was copied.
Result giveLowerCaseName(const QString& folder, const QString& lower) {
    for (const QString& entry : entriesNamed(folder, lower, QDir::Dirs | QDir::NoSymLinks)) {
        if (entry == lower) {
            continue;
        }
        const QFileInfo target(folder + lower);
        if (!target.exists() && !target.isSymLink()) {
            QDir(folder).rename(entry, lower);
        } else if (target.isDir() && !target.isSymLink()) {
            if (const Result merged = CopyFolderTree(folder + entry, folder + lower); !merged) {
                return merged;
            }
            QDir(folder + entry).removeRecursively();
        }
    }
    return Result::success();
}

Result fillPlayerPage(const QString& exeDir, const QString& target, QSize playerSize,
                      const QString& baseFolder) {
    return FillPage(WithTrailingSeparator(exeDir) + PublishNames::kPageTemplate, target,
                    playerSize.width(), playerSize.height(), baseFolder);
}

}  // namespace

bool FolderIsEmpty(const QString& path) {
    // QDir would read an empty path as the current folder.
    return path.isEmpty() || QDir(path).isEmpty(kEveryEntry);
}

QString WithTrailingSeparator(const QString& path) {
    return FileNames::withSeparator(path);
}

Result CheckPublishFolder(const QString& workDir, const QString& publishFolder) {
    if (publishFolder.isEmpty()) {
        return Result::failure(kNoPublishFolder);
    }
    const QString musicFolder = WithTrailingSeparator(publishFolder) + PublishNames::kMusicFolder;
    if (LiesWithinFolder(publishFolder, workDir) || LiesWithinFolder(musicFolder, workDir)) {
        return Result::failure(kInsideWorkFolder);
    }
    return Result::success();
}

Result PublishFiles(const QString& workDir, const QString& exeDir, const QString& publishFolder,
                    QSize playerSize) {
    if (const Result allowed = CheckPublishFolder(workDir, publishFolder); !allowed) {
        return allowed;
    }
    const QString work = WithTrailingSeparator(workDir);
    if (!QFileInfo(work).isDir()) {
        return Result::failure(kWorkFolderUnreadable);
    }
    const QString target = WithTrailingSeparator(publishFolder);
    const QString music = target + PublishNames::kBaseFolder;

    // Left by Preview in Browser and older projects; never part of a published player.
    removeFilesNamed(work, QStringLiteral("AC_RunActiveContent.js"));
    removeFilesNamed(work, PublishNames::kPreviewPage);

    // The program makes brelmusic as a folder; a link there would lead the copy elsewhere.
    if (QFileInfo(target + PublishNames::kMusicFolder).isSymLink()) {
        QFile::remove(target + PublishNames::kMusicFolder);
    }
    QDir(target).mkdir(PublishNames::kMusicFolder);
    const Result copied = CopyFolderTree(work, music);
    // The page an opened project file brings along shows the player from the project, not from
    // the site: it never stays in brelmusic, even when the copy stopped.
    removeFilesNamed(music, PublishNames::kPage);
    if (!copied) {
        return Result::failure(kCopyFailed + copied.message());
    }
    // The skin's preview pictures only serve the skin gallery.
    removeFilesNamed(music, QStringLiteral("mp3player_s.jpg"));
    removeFilesNamed(music, QStringLiteral("mp3player.jpg"));
    // The player data document names them in lower case, and web servers tell case apart.
    for (const QString& name : {QStringLiteral("images"), QStringLiteral("radio")}) {
        if (const Result renamed = giveLowerCaseName(music, name); !renamed) {
            return Result::failure(kCopyFailed + renamed.message());
        }
    }

    return fillPlayerPage(exeDir, target + PublishNames::kPage, playerSize,
                          PublishNames::kBaseFolder);
}

PublishResult MakePublishResult(const QString& exeDir, const QString& publishFolder,
                                QSize playerSize) {
    PublishResult result;
    result.width = QString::number(playerSize.width());
    result.height = QString::number(playerSize.height());
    result.baseFolder = PublishNames::kBaseFolder;
    result.embedSymbol = PublishNames::kEmbedSymbol;
    result.embedTemplatePath = WithTrailingSeparator(exeDir) + PublishNames::kEmbedTemplate;
    result.placeholderNames = {QString::fromLatin1(PagePlaceholders::kWidth),
                               QString::fromLatin1(PagePlaceholders::kHeight),
                               QString::fromLatin1(PagePlaceholders::kBaseFolder)};
    result.publishFolder = WithTrailingSeparator(publishFolder);
    return result;
}

ResultOf<QString> MakePreviewPage(const QString& workDir, const QString& exeDir, QSize playerSize) {
    const QString pagePath = WithTrailingSeparator(workDir) + PublishNames::kPreviewPage;
    if (Result filled = fillPlayerPage(exeDir, pagePath, playerSize, QString()); !filled) {
        return filled;
    }
    return pagePath;
}
