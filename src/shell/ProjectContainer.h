#pragma once

#include <QString>

#include "platform/Result.h"

// Packs the working folder into a project file: every file under `workDir`, named by its path
// relative to it, deflated at level 3. `target` is replaced only by a complete archive.
// Fails with "Error in saving project".
Result PackProject(const QString& workDir, const QString& target);

// Extracts the project file `source` into `workDir`, recreating folders and replacing files.
// Fails with "Error in opening project" when there is no file at `source`, and with
// "Incorrect project file" when the archive cannot be read or holds an unsafe entry; the
// working folder then holds whatever was extracted, and nothing was written outside it.
Result UnpackProject(const QString& source, const QString& workDir);
