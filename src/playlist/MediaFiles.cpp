#include "playlist/MediaFiles.h"

#include <QFile>
#include <QFileInfo>

#include "document/DocumentNodes.h"
#include "platform/FileNames.h"

namespace MediaFiles {

bool isRemote(const QString& value) {
    const QString address = value.trimmed();
    return address.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
           address.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

namespace {

bool isMediaFolder(const QString& name) {
    return FileNames::sameName(name, QStringLiteral("radio")) ||
           FileNames::sameName(name, QStringLiteral("images"));
}

// The parts of a stored value, or nothing when one of them could leave the working folder or
// does not name a plain entry.
QStringList safeParts(const QString& stored) {
    QString value = stored;
    value.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const bool driveLetter = value.size() >= 2 && value.at(1) == QLatin1Char(':');
    if (value.isEmpty() || value.startsWith(QLatin1Char('/')) || driveLetter) {
        return {};
    }
    const QStringList parts = value.split(QLatin1Char('/'));
    for (const QString& part : parts) {
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String("..")) {
            return {};
        }
    }
    return parts.size() >= 2 && isMediaFolder(parts.first()) ? parts : QStringList();
}

}  // namespace

QString comparable(QString path) {
    return path.replace(QLatin1Char('\\'), QLatin1Char('/')).toCaseFolded();
}

QSet<QString> referencedPaths(pugi::xml_node root, const char* field) {
    QSet<QString> paths;
    for (pugi::xml_node station : root.children("station")) {
        for (pugi::xml_node song : station.children("song")) {
            for (pugi::xml_node node : song.children(field)) {
                const QString value = DocumentNodes::elementText(node);
                if (!value.isEmpty() && !isRemote(value)) {
                    paths.insert(comparable(value));
                }
            }
        }
    }
    return paths;
}

QStringList songValues(pugi::xml_node song) {
    QStringList values;
    for (const char* field : {"file", "artistpic"}) {
        for (pugi::xml_node node : song.children(field)) {
            const QString value = DocumentNodes::elementText(node);
            if (!value.isEmpty()) {
                values.append(value);
            }
        }
    }
    return values;
}

QString deletablePath(const QString& workDir, const QString& stored) {
    if (stored.contains(QLatin1String("://"), Qt::CaseInsensitive)) {
        return {};
    }
    const QStringList parts = safeParts(stored);
    if (parts.isEmpty()) {
        return {};
    }
    // One part at a time, so that a link is seen before anything behind it is looked at.
    QString current = FileNames::withSeparator(workDir);
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString actual = FileNames::findEntry(current, parts.at(i));
        if (actual.isEmpty()) {
            return {};
        }
        current += actual;
        const QFileInfo entry(current);
        const bool last = i + 1 == parts.size();
        if (entry.isSymLink() || (last ? !entry.isFile() : !entry.isDir())) {
            return {};
        }
        if (!last) {
            current += QLatin1Char('/');
        }
    }
    return current;
}

void deleteUnlessReferenced(const QString& workDir, const QStringList& stored,
                            pugi::xml_node root) {
    const QSet<QString> kept = referencedPaths(root, "file") + referencedPaths(root, "artistpic");
    for (const QString& value : stored) {
        if (kept.contains(comparable(value))) {
            continue;
        }
        const QString path = deletablePath(workDir, value);
        if (!path.isEmpty()) {
            QFile::remove(path);
        }
    }
}

}  // namespace MediaFiles
