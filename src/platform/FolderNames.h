#pragma once

#include <QString>

#include "platform/Result.h"

// Rules for the folders the folder browser creates and renames.
namespace FolderNames {

// "New Folder" followed directly by the smallest n from 1 for which `parent` holds no entry of
// that name, compared without regard to case.
QString nextNewFolderName(const QString& parent);

// A name typed for a folder must name one entry inside its parent: not empty or blank, not "."
// or "..", no "/" or "\".
Result checkName(const QString& name);

// Renames the folder `oldName` inside `parent` to `newName` (trimmed): refused for an invalid
// name or one that another entry of `parent` carries, compared without regard to case.
Result rename(const QString& parent, const QString& oldName, const QString& newName);

// Creates the folder `name` inside `parent` (which must exist).
Result create(const QString& parent, const QString& name);

}  // namespace FolderNames
