#pragma once

#include <QDir>
#include <QString>

// Every entry of a folder, hidden and system ones included, without "." and "..".
inline constexpr QDir::Filters kEveryEntry =
    QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;

// Deletes everything inside `folder` and keeps the folder itself. Entries that cannot be
// deleted stay, and so does every folder above them; nothing is reported. Symbolic links are
// removed, never followed; a `folder` that is itself a link is left alone.
void ClearFolder(const QString& folder);

// Full path (folder + name) of the first entry of `folder`, of any kind, whose name matches
// the wildcard `mask` ("*.xml") without regard to case, in the order the file system lists the
// folder. Empty when nothing matches.
QString FirstMatch(const QString& folder, const QString& mask);
