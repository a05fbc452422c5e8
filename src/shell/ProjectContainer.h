#pragma once

#include <QString>

#include "platform/Result.h"

// Packs the working folder into a project file: every file under `workDir`, named by its path
// relative to it, deflated at level 3. The archive is written beside `target` under a name
// SaveLeftoverPrefix recognises and renamed over `target` only when complete; temporary files
// that an earlier, interrupted save of the same project left are removed first. Fails with
// "Error in saving project", leaving `target` as it was and no temporary file.
Result PackProject(const QString& workDir, const QString& target);

// The start of the names of the temporary files that saving `target` writes beside it:
// "." + its file name + ".saving".
QString SaveLeftoverPrefix(const QString& target);

// Deletes the temporary files an interrupted save of `target` left beside it.
void RemoveSaveLeftovers(const QString& target);

// Extracts the project file `source` into `workDir`, recreating folders and replacing files.
// Fails with "Error in opening project" when there is no file at `source`, and with
// "Incorrect project file" when the archive cannot be read or holds an unsafe entry; the
// working folder then holds whatever was extracted, and nothing was written outside it.
Result UnpackProject(const QString& source, const QString& workDir);
