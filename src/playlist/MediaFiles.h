#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include <pugixml.hpp>

// The music and picture files that songs name, shared by the clean-up before saving and by the
// delete commands.
namespace MediaFiles {

// A stored value that names a file on the web: it starts with "http://" or "https://" in any
// letter case. Anything else (ftp:// included) names a file of the project.
bool isRemote(const QString& value);

// The form in which a stored value and a file on disk are compared: forward slashes (old
// documents may hold backslashes) and no letter case.
QString comparable(QString path);

// Every local value (not isRemote) of song field `field` ("file" or "artistpic") of every song
// of the document, in comparable form.
QSet<QString> referencedPaths(pugi::xml_node root, const char* field);

// The values of the `file` and `artistpic` fields of `song`, empty ones left out.
QStringList songValues(pugi::xml_node song);

// The file on disk a stored value names, when deleting it is safe: a relative value inside the
// working folder's `radio` or `images` folder (found without regard to case), naming an existing
// regular file, with no "..", ".", empty or absolute part and no symbolic link on the way.
// Empty otherwise, and for remote values (holding "://"). A document comes from a user's
// project file and may hold any text here.
QString deletablePath(const QString& workDir, const QString& stored);

// Deletes the files named by `stored` (values of songs just removed from the document) unless a
// song still in `root` names the same file. Missing files and failed deletions pass silently.
void deleteUnlessReferenced(const QString& workDir, const QStringList& stored, pugi::xml_node root);

}  // namespace MediaFiles
