#pragma once

#include <QString>

// File names on disk are compared without regard to letter case, as users of the program
// expect ("Skins" and "skins", "radio/Track.MP3" and "radio/track.mp3" name the same file).
namespace FileNames {

// True when a and b are the same name compared as full Unicode text without case.
bool sameName(const QString& a, const QString& b);

// The actual name of the entry of `folder` whose name equals `name` without regard to case;
// an exact match wins over others. Empty when there is none.
QString findEntry(const QString& folder, const QString& name);

// Resolves a relative path ("radio/track.mp3", "Skins/Blue") below `base` one part at a time
// without regard to case. Returns the existing full path, or empty when a part is missing.
QString resolve(const QString& base, const QString& relativePath);

// `path` with a trailing '/' added when it has none (folder paths always carry one).
QString withSeparator(const QString& path);

}  // namespace FileNames
