#include "player/SkinChange.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstring>

#include <array>

#include "document/DocumentNodes.h"
#include "document/PlayerDocument.h"
#include "platform/FileNames.h"
#include "platform/FolderRemoval.h"
#include "platform/XmlFile.h"
#include "publishing/FolderCopy.h"
#include "shell/FolderOps.h"
#include "shell/ProjectContainer.h"

namespace {

struct MergedEntry {
    const char* element;
    const char* id;
};

// The entries whose support flags follow the new skin, in the order they are taken over.
constexpr std::array<MergedEntry, 28> kMergedEntries{{
    {"config", "play_start"},
    {"config", "play_mode"},
    {"config", "volume"},
    {"config", "album_countsongs"},
    {"config", "album_sublist"},
    {"config", "show_songtime"},
    {"config", "show_song_url"},
    {"config", "gui_title"},
    {"config", "gui_composer"},
    {"config", "gui_artistpic"},
    {"config", "gui_comment"},
    {"caption", "c_choose"},
    {"caption", "c_song_album"},
    {"caption", "c_song_name"},
    {"caption", "c_song_author"},
    {"caption", "c_load"},
    {"caption", "c_progess"},
    {"caption", "c_button_prev"},
    {"caption", "c_button_play"},
    {"caption", "c_button_pause"},
    {"caption", "c_button_stop"},
    {"caption", "c_button_next"},
    {"caption", "c_button_loop"},
    {"caption", "c_button_volume"},
    {"caption", "c_song_url"},
    {"button", "1"},
    {"button", "2"},
    {"button", "3"},
}};

bool is(const MergedEntry& entry, const char* id) {
    return std::strcmp(entry.id, id) == 0;
}

void mergeEntry(pugi::xml_node skinRoot, pugi::xml_node projectRoot, const MergedEntry& entry) {
    const QString id = QString::fromLatin1(entry.id);
    const pugi::xml_node offered = DocumentNodes::entry(skinRoot, entry.element, id);
    pugi::xml_node own = DocumentNodes::entry(projectRoot, entry.element, id);
    if (!offered) {
        // A skin without a purchase button cannot show the project's.
        if (own && (is(entry, "show_song_url") || is(entry, "c_song_url"))) {
            DocumentNodes::setAttribute(own, "enable", QStringLiteral("no"));
            if (is(entry, "c_song_url")) {
                DocumentNodes::setFirstChildText(own, QString());
            }
        }
        return;
    }
    if (!offered.attribute("enable") || !own) {
        return;
    }
    if (pugi::xml_attribute flag = own.attribute("enable")) {
        flag.set_value(offered.attribute("enable").value());
    }
    if (is(entry, "show_song_url")) {
        DocumentNodes::setAttribute(own, "value",
                                    DocumentNodes::text(offered.attribute("value").value()));
    }
    if (is(entry, "c_song_url")) {
        DocumentNodes::setFirstChildText(own, DocumentNodes::firstChildText(offered));
    }
}

void takeOverRoot(pugi::xml_node skinRoot, pugi::xml_node projectRoot) {
    for (const char* name : {"type", "id"}) {
        DocumentNodes::setAttribute(projectRoot, name,
                                    DocumentNodes::text(skinRoot.attribute(name).value()));
    }
    // A skin that does not say its size keeps the project's.
    for (const char* name : {"width", "height"}) {
        const QString value = DocumentNodes::text(skinRoot.attribute(name).value());
        if (!value.isEmpty()) {
            DocumentNodes::setAttribute(projectRoot, name, value);
        }
    }
}

}  // namespace

DocumentResult<QString> MergeSkinDescriptor(PlayerDocument& project,
                                            const QString& descriptorPath) {
    XmlFile descriptor;
    if (!descriptor.load(descriptorPath)) {
        return {Result::failure(DocumentMessages::openFailed()), {}};
    }
    if (Result loaded = project.load(LoadMessage::Open); !loaded) {
        return {loaded, {}};
    }
    const pugi::xml_node skinRoot = descriptor.document().document_element();
    const pugi::xml_node projectRoot = project.root();
    takeOverRoot(skinRoot, projectRoot);
    for (const MergedEntry& entry : kMergedEntries) {
        mergeEntry(skinRoot, projectRoot, entry);
    }
    return {project.save(), DocumentNodes::text(projectRoot.attribute("id").value())};
}

bool IsCompleteSkinFolder(const QString& folder) {
    const QString descriptorPath = FileNames::resolve(folder, QStringLiteral("mp3player.xml"));
    const QString moviePath = FileNames::resolve(folder, QStringLiteral("mp3player.swf"));
    if (descriptorPath.isEmpty() || moviePath.isEmpty() || !QFileInfo(moviePath).isFile()) {
        return false;
    }
    QFile movie(moviePath);
    XmlFile descriptor;
    return movie.open(QIODevice::ReadOnly) && descriptor.load(descriptorPath) &&
           std::strcmp(descriptor.document().document_element().name(), "musicplayer") == 0;
}

namespace {

// The skin folders at the top of an unpacked package; empty when any of them is incomplete.
QStringList completeSkinFolders(const QString& installFolder) {
    QStringList skins;
    for (const QString& name :
         QDir(installFolder)
             .entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks)) {
        if (!IsCompleteSkinFolder(installFolder + name)) {
            return {};
        }
        skins.append(name);
    }
    return skins;
}

}  // namespace

SkinInstallOutcome InstallSkinPackage(const QString& packagePath, const QString& scratchDir,
                                      const QString& skinsFolder) {
    QTemporaryDir ownScratch;
    const bool scratchUsable = !scratchDir.isEmpty() && QFileInfo(scratchDir).isDir();
    const QString scratch =
        FileNames::withSeparator(scratchUsable ? scratchDir : ownScratch.path());
    const QString installFolder = scratch + QStringLiteral("install/");
    // Whatever an earlier install left must not mix with this package.
    RemoveFolderWithoutLinks(installFolder);
    SkinInstallOutcome outcome;
    if (const Result unpacked = UnpackProject(packagePath, installFolder); !unpacked) {
        outcome.unpackMessage = unpacked.message();
    } else {
        const QString skins = FileNames::withSeparator(skinsFolder);
        const QStringList complete = completeSkinFolders(installFolder);
        for (const QString& name : complete) {
            if (const Result copied = CopyFolderTree(installFolder + name, skins + name); !copied) {
                outcome.copyMessage = copied.message();
                break;
            }
        }
        outcome.installed = !complete.isEmpty() && outcome.copyMessage.isEmpty();
    }
    ClearFolder(scratch);
    return outcome;
}

Result RefreshPlayerRuntime(const QString& exeDir, const QString& workDir) {
    const QString common = FileNames::withSeparator(exeDir) + QStringLiteral("files/common/");
    const QFileInfoList files = QDir(common).entryInfoList(QDir::Files | QDir::NoSymLinks);
    QStringList failed;
    for (const QFileInfo& file : files) {
        QFile source(file.filePath());
        const bool read = source.open(QIODevice::ReadOnly);
        const QByteArray bytes = read ? source.readAll() : QByteArray();
        // Written whole or not at all: a project never keeps half a runtime.
        if (!read || source.error() != QFile::NoError ||
            !writeFileAtomically(FileNames::withSeparator(workDir) + file.fileName(), bytes)) {
            failed << file.fileName();
        }
    }
    if (!failed.isEmpty()) {
        return Result::failure(
            QStringLiteral("The player files %1 could not be brought up to date.")
                .arg(failed.join(QStringLiteral(", "))));
    }
    return Result::success();
}
