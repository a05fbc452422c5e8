/*
 * Guards and carries out the writing of a project file. CheckProjectFilePath refuses targets
 * inside the program's own folders, and WriteProjectFile packs the working folder with a freshly
 * filled page. It removes the browser-preview files before packing and the saved page afterwards.
 */
#include "shell/ProjectWriting.h"

#include <QFile>

#include "platform/FileNames.h"
#include "platform/FolderCopy.h"
#include "publishing/PageFilling.h"
#include "shell/ProjectContainer.h"

namespace {

const QString kActiveContentScript = QStringLiteral("AC_RunActiveContent.js");
const QString kPreviewPage = QStringLiteral("publish_page.htm");
const QString kSavedPage = QStringLiteral("musicplayer.htm");

// A missing file is skipped; a failed removal is not reported.
void removeIfPresent(const QString& folder, const QString& name) {
    if (QFile::exists(folder + name)) {
        QFile::remove(folder + name);
    }
}

}  // namespace

Result CheckProjectFilePath(const QString& target, const QStringList& programFolders) {
    for (const QString& folder : programFolders) {
        // An empty folder entry is skipped, so an unset scratch folder refuses nothing.
        if (!folder.isEmpty() && LiesWithinFolder(target, folder)) {
            return Result::failure(QStringLiteral(
                "A project cannot be saved in the program's working folder, which is emptied "
                "when the program ends.\nPlease choose another folder."));
        }
    }
    return Result::success();
}

ProjectWriteOutcome WriteProjectFile(const QString& workDir, const QString& pageTemplate,
                                     const QString& target, QSize playerSize) {
    const QString folder = FileNames::withSeparator(workDir);
    removeIfPresent(folder, kActiveContentScript);
    removeIfPresent(folder, kPreviewPage);
    // Filled before packing, so the page goes into the archive; its failure is only recorded, and
    // packing goes ahead.
    const Result page = FillPage(pageTemplate, folder + kSavedPage, playerSize.width(),
                                 playerSize.height(), QString());
    const Result archive = PackProject(folder, target);
    removeIfPresent(folder, kActiveContentScript);
    removeIfPresent(folder, kSavedPage);
    return {page, archive};
}
