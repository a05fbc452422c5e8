#pragma once

#include <QString>

#include "platform/Result.h"

// Copies every file and subfolder of `source` into `destination` (created if missing),
// hidden files included, replacing files of the same name and deleting nothing. A file is
// replaced only by a complete copy: a copy that fails leaves the old file as it was.
// Symbolic links and special files of the source are skipped, never followed; a link in the
// destination where a file or folder goes is replaced, never written through. A destination
// inside the source is refused (it would copy its own output). Fails, after copying all it
// can, naming what could not be copied.
Result CopyFolderTree(const QString& source, const QString& destination);

// True when `path` is `folder` itself or lies somewhere below it, with links and ".." resolved
// (also for the parts of `path` that do not exist yet). False when `folder` does not exist.
bool LiesWithinFolder(const QString& path, const QString& folder);
