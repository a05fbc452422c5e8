/*
 * Decides what an upload sends, keeps and removes, and reads and writes the manifest that records
 * this on the server. ReadManifest turns server JSON into a Manifest keyed by path and drops
 * unsafe or malformed entries. PlanChanges compares the local plan with that manifest, or with the
 * server's file sizes when there is none. DescribeChanges, UploadSummary and UploadOutcome turn
 * the result into text.
 */
#include "ftp/UploadChanges.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include "ftp/FileHashes.h"
#include "platform/FtpListing.h"

namespace {

const QString kFiles = QStringLiteral("files");
const QString kPath = QStringLiteral("path");
const QString kSize = QStringLiteral("size");
const QString kHash = QStringLiteral("sha256");

}  // namespace

QString TemporaryName(const QString& relativePath) {
    // With no slash the index is -1, so "b.mp3" gives ".b.mp3.brelpart" with nothing before it.
    const qsizetype slash = relativePath.lastIndexOf(QLatin1Char('/'));
    return relativePath.left(slash + 1) + QLatin1Char('.') + relativePath.mid(slash + 1) +
           QStringLiteral(".brelpart");
}

QByteArray WriteManifest(const QList<ManifestEntry>& files) {
    QJsonArray list;
    for (const ManifestEntry& file : files) {
        // Sizes go in as doubles, the number type QJsonValue holds, and the hash goes in as a
        // Latin-1 string.
        list.append(QJsonObject{{kPath, file.path},
                                {kSize, double(file.size)},
                                {kHash, QString::fromLatin1(file.sha256)}});
    }
    return QJsonDocument(QJsonObject{{QStringLiteral("program"),
                                      QStringLiteral("Brellin Durud Ridad Player")},
                                     {QStringLiteral("version"), QStringLiteral(BREL_VERSION)},
                                     {kFiles, list}})
        .toJson(QJsonDocument::Indented);
}

bool IsSafeRelativePath(const QString& path) {
    // A leading "/" would name a path from the server's root rather than one inside the folder.
    if (path.isEmpty() || path.startsWith(QLatin1Char('/'))) {
        return false;
    }
    const QStringList names = path.split(QLatin1Char('/'));
    for (const QString& name : names) {
        if (!IsUsableEntryName(name)) {  // no "..", ".", separators or control characters
            return false;
        }
    }
    return true;
}

std::optional<Manifest> ReadManifest(const QByteArray& json) {
    const QJsonDocument document = QJsonDocument::fromJson(json);
    // Only a document that is not an object, or that lacks a "files" array, gives nothing. An
    // empty array still gives a Manifest, which PlanChanges counts as found.
    if (!document.isObject() || !document.object().value(kFiles).isArray()) {
        return std::nullopt;
    }
    Manifest manifest;
    for (const QJsonValue& value : document.object().value(kFiles).toArray()) {
        const QJsonObject object = value.toObject();
        ManifestEntry entry;
        entry.path = object.value(kPath).toString();
        // A missing or non-numeric size reads as -1 and is dropped by the check below.
        const double size = object.value(kSize).toDouble(-1);
        entry.sha256 = object.value(kHash).toString().toLatin1();
        // The 9.0e15 bound keeps sizes below 2^53, where doubles still hold every integer exactly,
        // before the cast to qint64. The cast truncates a fractional size.
        if (!IsSafeRelativePath(entry.path) || size < 0 || size > 9.0e15 ||
            !IsSha256Hex(entry.sha256)) {
            continue;
        }
        entry.size = qint64(size);
        // A later entry with the same path replaces an earlier one.
        manifest.insert(entry.path, entry);
    }
    return manifest;
}

ChangeList PlanChanges(const UploadPlan& local, const QHash<QString, QByteArray>& localHashes,
                       const std::optional<Manifest>& manifest,
                       const QHash<QString, qint64>& remoteSizes, const UploadOptions& options) {
    ChangeList changes;
    changes.manifestFound = manifest.has_value();
    for (const UploadItem& item : local.files) {
        bool same = false;
        if (options.changesOnly && manifest) {
            const auto entry = manifest->constFind(item.relativePath);
            // With a manifest, size and hash must both match. A file missing from localHashes is
            // compared against an empty QByteArray.
            same = entry != manifest->constEnd() && entry->size == item.size &&
                   entry->sha256 == localHashes.value(item.relativePath);
        } else if (options.changesOnly) {
            // Without a manifest only sizes are compared, and a file the server lacks reads as -1,
            // so it is sent. Without changesOnly every file is sent.
            same = remoteSizes.value(item.relativePath, -1) == item.size;
        }
        if (same) {
            changes.unchanged << item.relativePath;
        } else {
            changes.send << item;
            changes.sendBytes += item.size;
        }
    }
    // Removal needs the manifest. Without one nothing is listed for removal, whatever the server
    // holds.
    if (options.removeDeleted && manifest) {
        QSet<QString> present;
        for (const UploadItem& item : local.files) {
            present.insert(item.relativePath);
        }
        for (const ManifestEntry& entry : *manifest) {
            if (!present.contains(entry.path)) {
                changes.remove << entry.path;
            }
        }
        // The sort puts removals in a fixed order, whatever order the hash gave.
        changes.remove.sort();
    }
    return changes;
}

QStringList DescribeChanges(const ChangeList& changes) {
    QStringList lines;
    for (const UploadItem& item : changes.send) {
        lines << QStringLiteral("send %1 (%2 bytes)").arg(item.relativePath).arg(item.size);
    }
    for (const QString& path : changes.unchanged) {
        lines << QStringLiteral("keep %1").arg(path);
    }
    for (const QString& path : changes.remove) {
        lines << QStringLiteral("remove %1").arg(path);
    }
    return lines;
}

QString UploadSummary(int sent, int unchanged, int removed, bool dryRun) {
    QString text = (dryRun ? QStringLiteral("%1 files to send, %2 unchanged")
                           : QStringLiteral("%1 files sent, %2 unchanged"))
                       .arg(sent)
                       .arg(unchanged);
    if (removed > 0) {
        text += (dryRun ? QStringLiteral(", %1 to remove") : QStringLiteral(", %1 removed"))
                    .arg(removed);
    }
    return text;
}

QString UploadOutcome(int sent, int unchanged, int removed) {
    if (sent == 0 && removed == 0) {
        // For example, no files sent or removed and 1 unchanged reads "1 file unchanged; nothing
        // was sent".
        return unchanged == 1
                   ? QStringLiteral("1 file unchanged; nothing was sent")
                   : QStringLiteral("%1 files unchanged; nothing was sent").arg(unchanged);
    }
    return UploadSummary(sent, unchanged, removed, false);
}
