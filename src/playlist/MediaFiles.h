#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

// The music and picture files that songs name, for the clean-up before saving and the editors.
namespace MediaFiles {

// A stored value that names a file on the web: it starts with "http://" or "https://" in any
// letter case. Anything else (ftp:// included) names a file of the project.
bool isRemote(const QString& value);

// The form in which a stored value and a file on disk are compared: forward slashes (old
// documents may hold backslashes) and no letter case.
QString comparable(QString path);

// The local values (not isRemote) among `values`, in comparable form.
QSet<QString> localPaths(const QStringList& values);

}  // namespace MediaFiles
