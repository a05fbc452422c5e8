#include "playlist/SongAdding.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/FileNames.h"
#include "playlist/NumberedNames.h"

QString NextNewSongTitle(const QStringList& titles) {
    return NextNumberedName(QStringLiteral("New Song"), titles);
}

namespace {

QString folderName(MediaFolder folder) {
    return folder == MediaFolder::Music ? QStringLiteral("radio") : QStringLiteral("images");
}

// The name of the project folder for `name` as it is spelled on disk (an old project may hold
// "Radio"), created when there is none.
QString projectFolder(const QString& workDir, const QString& name) {
    const QString existing = FileNames::findEntry(workDir, name);
    const QString folder = existing.isEmpty() ? name : existing;
    QDir().mkpath(workDir + folder);
    return folder;
}

bool sameFile(const QString& a, const QString& b) {
    const QString canonicalA = QFileInfo(a).canonicalFilePath();
    return !canonicalA.isEmpty() && canonicalA == QFileInfo(b).canonicalFilePath();
}

bool sameBytes(const QString& a, const QString& b) {
    QFile first(a);
    QFile second(b);
    if (first.size() != second.size() || !first.open(QIODevice::ReadOnly) ||
        !second.open(QIODevice::ReadOnly)) {
        return false;
    }
    constexpr qint64 kChunk = 1 << 16;
    while (!first.atEnd()) {
        if (first.read(kChunk) != second.read(kChunk)) {
            return false;
        }
    }
    return true;
}

// `name`, or "base (2).ext", "base (3).ext" ... whichever no entry of `folder` has in any case.
QString freeName(const QString& folder, const QString& name) {
    const QFileInfo info(name);
    const QString base = info.completeBaseName();
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    QString candidate = name;
    for (int n = 2; !FileNames::findEntry(folder, candidate).isEmpty(); ++n) {
        candidate = base + QStringLiteral(" (%1)").arg(n) + suffix;
    }
    return candidate;
}

}  // namespace

QString CopyIntoProject(const QString& workDir, const QString& source, MediaFolder folder) {
    const QString base = FileNames::withSeparator(workDir);
    // The stored value names the folder as it is spelled, so a case-sensitive web server finds it.
    const QString mediaFolder = projectFolder(base, folderName(folder)) + QLatin1Char('/');
    QString name = QFileInfo(source).fileName();
    if (const QString existing = FileNames::findEntry(base + mediaFolder, name);
        !existing.isEmpty()) {
        // The project's own file, or the same music again: the copy there serves.
        if (sameFile(source, base + mediaFolder + existing) ||
            sameBytes(source, base + mediaFolder + existing)) {
            return mediaFolder + existing;
        }
        // Another file of that name belongs to another song: it must not be replaced.
        name = freeName(base + mediaFolder, name);
    }
    QFile::copy(source, base + mediaFolder + name);
    return mediaFolder + name;
}

ResultOf<bool> AppendSong(PlayerDocument& document, int album, const SongFields& song) {
    return document.appendSong(album, song);
}
