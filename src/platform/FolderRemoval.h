#pragma once

#include <QString>

// Deleting folder contents without ever following a symbolic link: a link found anywhere,
// `folder` itself included, is removed as a link and its target is left alone. Folders more
// than 128 levels deep are not entered (the program never makes such folders).

// Deletes everything inside `folder` and keeps the folder. Entries that cannot be deleted
// stay, and so does every folder above them. False when something stayed, when `folder` is
// a link (nothing is deleted through it) or when it cannot be opened.
bool EmptyFolderWithoutLinks(const QString& folder);

// Empties `folder` as above and removes it; a link at `folder` is removed as a link. True when
// nothing is left at the path.
bool RemoveFolderWithoutLinks(const QString& folder);
