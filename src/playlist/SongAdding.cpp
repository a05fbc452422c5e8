#include "playlist/SongAdding.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "document/DocumentNodes.h"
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

void replaceFile(const QString& source, const QString& target) {
    // A file chosen from the project's own folder is already in place; removing the "old copy"
    // first would delete the only one.
    if (sameFile(source, target)) {
        return;
    }
    QFile::remove(target);
    QFile::copy(source, target);
}

void appendField(pugi::xml_node song, const char* name, const QString& value) {
    pugi::xml_node field = song.append_child(name);
    if (!value.isEmpty()) {
        field.append_child(pugi::node_pcdata)
            .set_value(DocumentNodes::utf8(DocumentNodes::xmlSafe(value)).constData());
    }
}

}  // namespace

QString CopyIntoProject(const QString& workDir, const QString& source, MediaFolder folder) {
    const QString name = QFileInfo(source).fileName();
    const QString base = FileNames::withSeparator(workDir);
    // The stored value names the folder as it is spelled, so a case-sensitive web server finds it.
    const QString stored = projectFolder(base, folderName(folder)) + QLatin1Char('/') + name;
    replaceFile(source, base + stored);
    return stored;
}

DocumentResult<bool> AppendSong(PlayerDocument& document, int album, const SongFields& song) {
    if (Result loaded = document.load(LoadMessage::Read); !loaded) {
        return {loaded, false};
    }
    pugi::xml_node station = DocumentNodes::elementAt(document.root(), album, "station");
    if (!station) {
        return {Result::success(), false};
    }
    pugi::xml_node added = station.append_child("song");
    appendField(added, "title", song.title);
    appendField(added, "composer", song.composer);
    appendField(added, "file", song.file);
    appendField(added, "artistpic", song.artistpic);
    appendField(added, "song_url", song.songUrl);
    return {document.save(), true};
}
