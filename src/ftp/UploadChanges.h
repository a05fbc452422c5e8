#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "ftp/FtpUpload.h"

// The file an upload leaves in the remote folder to say what it sent, and the name a file
// travels under until it is complete.
inline constexpr char kManifestName[] = ".brelmanifest.json";
QString TemporaryName(const QString& relativePath);  // "a/b.mp3" gives "a/.b.mp3.brelpart"

// One file the manifest lists.
struct ManifestEntry {
    QString path;  // relative, "/" separators
    qint64 size = 0;
    QByteArray sha256;  // lower-case hex

    friend bool operator==(const ManifestEntry&, const ManifestEntry&) = default;
};
using Manifest = QHash<QString, ManifestEntry>;

// The manifest's JSON: every file with its size and SHA-256, and the program's version.
QByteArray WriteManifest(const QList<ManifestEntry>& files);
// The entries of a manifest read from a server, which is not trusted: nothing when it is not a
// manifest, and an entry only when its path stays inside the folder and its values make sense.
std::optional<Manifest> ReadManifest(const QByteArray& json);
// Whether a relative path from a manifest names a file inside the folder.
bool IsSafeRelativePath(const QString& path);

// What an upload will do.
struct ChangeList {
    QList<UploadItem> send;
    QStringList unchanged;
    QStringList remove;
    qint64 sendBytes = 0;
    bool manifestFound = false;  // the server had a manifest of ours

    // Nothing to send or remove, and the server's manifest says so already.
    bool nothingToDo() const { return send.isEmpty() && remove.isEmpty() && manifestFound; }
};

// Decides what to send. With a manifest a file is sent when its size or hash differs from the
// entry; without one, when the server's size (-1: unknown or missing) differs. Removal takes
// only manifest entries, never anything else on the server.
ChangeList PlanChanges(const UploadPlan& local, const QHash<QString, QByteArray>& localHashes,
                       const std::optional<Manifest>& manifest,
                       const QHash<QString, qint64>& remoteSizes, const UploadOptions& options);

// Lines for a person: "send a.mp3 (3 KB)", "keep b.htm", "remove c.jpg".
QStringList DescribeChanges(const ChangeList& changes);

// The last words of an upload: "3 files sent, 2 unchanged", with ", 1 removed" when files were
// removed; a dry run says "to send" and "to remove".
QString UploadSummary(int sent, int unchanged, int removed, bool dryRun);
// The same for the upload window, where an upload that changed nothing on the server says so
// plainly instead of reading like one that sent files.
QString UploadOutcome(int sent, int unchanged, int removed);
