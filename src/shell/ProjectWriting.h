#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

#include "platform/Result.h"

// What writing a project into its project file did.
struct ProjectWriteOutcome {
    Result page;     // making `musicplayer.htm`; a failure does not stop the save
    Result archive;  // packing the working folder into the project file
};

// Refuses a project file inside one of `programFolders` (the working and the scratch folder):
// they are emptied when a project is opened and when the program ends, and the file with them.
Result CheckProjectFilePath(const QString& target, const QStringList& programFolders);

// Packs the working folder into `target` with a fresh `musicplayer.htm` made from
// `pageTemplate` for a player of `playerSize`. Pages left by Preview in Browser are removed
// first and the save's own page afterwards, so the working folder ends as it began. The archive
// is built under a temporary name beside `target` and replaces it only when complete: a failed
// save leaves an existing project file exactly as it was. `target` is used as it is spelled,
// whatever its ending.
ProjectWriteOutcome WriteProjectFile(const QString& workDir, const QString& pageTemplate,
                                     const QString& target, QSize playerSize);
