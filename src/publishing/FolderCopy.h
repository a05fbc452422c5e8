#pragma once

#include <QString>

// Copies every file and subfolder of `source` into `destination` (created if missing),
// hidden files included, replacing files of the same name and deleting nothing. Entries that
// cannot be copied are passed over silently. Symbolic links to folders are not followed, and a
// destination inside the source is refused (it would copy its own output): returns false then.
bool CopyFolderTree(const QString& source, const QString& destination);

// True when `path` is `folder` itself or lies somewhere below it, with links and ".." resolved
// (also for the parts of `path` that do not exist yet). False when `folder` does not exist.
bool LiesWithinFolder(const QString& path, const QString& folder);
