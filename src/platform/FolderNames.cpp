/*
 * Checks, creates and renames folders inside a parent folder, returning a Result whose failure
 * carries a message for the user. rename() runs checkName() and then FileNames::findEntry, which
 * gives the name of a matching entry or an empty string, before it touches the disk.
 * nextNewFolderName() uses the same lookup to pick a free name, while create() only makes the
 * folder and reports when it cannot.
 */
#include "platform/FolderNames.h"

#include <QDir>

#include "platform/FileNames.h"

namespace FolderNames {

namespace {

// Wraps the path in double quotes with the platform's separators, for use inside the messages
// below.
QString quotedPath(const QString& path) {
    return QLatin1Char('"') + QDir::toNativeSeparators(path) + QLatin1Char('"');
}

QString childPath(const QString& parent, const QString& name) {
    return FileNames::withSeparator(parent) + name;
}

}  // namespace

QString nextNewFolderName(const QString& parent) {
    const QString stem = QStringLiteral("New Folder");
    // The loop has no upper bound and ends at the first free name: with "New Folder1" taken the
    // result is "New Folder2".
    for (int n = 1;; ++n) {
        const QString name = stem + QString::number(n);
        if (FileNames::findEntry(parent, name).isEmpty()) {
            return name;
        }
    }
}

Result checkName(const QString& name) {
    const QString trimmed = name.trimmed();
    // The trimmed checks also refuse blank names and padded dots such as " .. ". Separators are
    // looked for in the untrimmed text, which gives the same answer because trimming removes only
    // whitespace.
    if (trimmed.isEmpty() || trimmed == QLatin1String(".") || trimmed == QLatin1String("..") ||
        name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))) {
        return Result::failure(
            QStringLiteral("A folder name must not be empty, \".\" or \"..\", and must not "
                           "contain \"/\" or \"\\\"."));
    }
    return Result::success();
}

Result rename(const QString& parent, const QString& oldName, const QString& newName) {
    if (Result valid = checkName(newName); !valid.ok()) {
        return valid;
    }
    // The trimmed name is the one looked up and given to the folder, so " Docs " becomes "Docs".
    const QString name = newName.trimmed();
    // A change of letter case only finds the folder itself, which is no clash.
    const QString existing = FileNames::findEntry(parent, name);
    // When the only match is `oldName` itself, as in renaming "docs" to "Docs", the rename goes
    // ahead.
    if (!existing.isEmpty() && existing != oldName) {
        return Result::failure(QStringLiteral("A file or folder named \"%1\" already exists in %2.")
                                   .arg(existing, quotedPath(parent)));
    }
    if (!QDir(parent).rename(oldName, name)) {
        return Result::failure(QStringLiteral("The folder %1 could not be renamed to \"%2\".")
                                   .arg(quotedPath(childPath(parent, oldName)), name));
    }
    return Result::success();
}

Result create(const QString& parent, const QString& name) {
    if (!QDir(parent).mkdir(name)) {
        return Result::failure(QStringLiteral("The folder %1 could not be created.")
                                   .arg(quotedPath(childPath(parent, name))));
    }
    return Result::success();
}

}  // namespace FolderNames
