/*
 * Runs the window's three skin commands, which connectCommands wires to their actions, and each
 * one first writes the song editor's pending edit into the document. Change Skin takes a choice
 * from the chooser, merges that skin's descriptor into the document, copies its movie into the
 * work folder, refreshes the player runtime and redraws the preview. Install Player Design hands a
 * chosen zip to InstallSkinPackage and reports the outcome. Update Player in Project copies the
 * current skin's installed movie over the project's copy. m_skinId is set by setSkinId or by a
 * change of skin, and both Change Skin and Update look it up.
 */
#include "shell/SkinsController.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QWidget>

#include "app/AppFolders.h"
#include "document/PlayerDocument.h"
#include "platform/FileNames.h"
#include "platform/UserDialogs.h"
#include "player/LivePreview.h"
#include "player/SkinChange.h"
#include "player/SkinChooser.h"
#include "player/SkinFolders.h"
#include "player/uSelectPD.h"
#include "shell/DocumentHistory.h"
#include "shell/OptionsController.h"
#include "shell/OwnedDialog.h"
#include "shell/SongEditorController.h"

namespace {

// The movie's file name, used both inside a skin's folder and in the project's work folder.
const QString kMovieName = QStringLiteral("mp3player.swf");

// Puts a copy of `source` at `target`, replacing what was there.
bool replaceWithCopy(const QString& source, const QString& target) {
    // A source that is not a file leaves the target untouched and returns false.
    if (!QFileInfo(source).isFile()) {
        return false;
    }
    // QFile::copy does not overwrite an existing file, so the old one is removed first.
    QFile::remove(target);
    return QFile::copy(source, target);
}

}  // namespace

SkinsController::SkinsController(CommandContext context, Collaborators collaborators,
                                 QObject* parent)
    : QObject(parent), m_context(context), m_with(std::move(collaborators)) {}

void SkinsController::connectCommands(QAction* changeSkin, QAction* installDesign,
                                      QAction* updatePlayer) {
    connect(changeSkin, &QAction::triggered, this, &SkinsController::ChangeSkin);
    connect(installDesign, &QAction::triggered, this, &SkinsController::InstallPlayerDesign);
    connect(updatePlayer, &QAction::triggered, this, &SkinsController::UpdatePlayerInProject);
}

// Created on first use, with the main window as parent, unless setChooser supplied one before.
SkinChooser& SkinsController::chooser() {
    if (m_chooser == nullptr) {
        m_chooser = OwnedDialog<TfrmSelectPD>(&m_context.window);
    }
    return *m_chooser;
}

void SkinsController::ChangeSkin() {
    // The typed text is written first, so the skin's settings are merged into a document that
    // already holds it.
    m_context.songEditor.commitPending();
    const AppFolders& folders = m_context.folders;
    const SkinChoice choice = chooser().chooseSkin(folders.ExeDir, m_skinId);
    // An empty movie path ends the command before the history step is opened, so nothing changes.
    if (choice.moviePath.isEmpty()) {
        return;
    }
    const QString movie = folders.WorkDir + kMovieName;
    // The settings and the movie go back together on Undo.
    const DocumentHistory::Step step(m_with.history, QStringLiteral("Change Skin"), {movie});
    // The document is moved first: a skin whose descriptor cannot be read changes nothing, so
    // the project never pairs one skin's movie with another skin's settings.
    const ResultOf<QString> merged = MergeSkinDescriptor(m_context.document, choice.descriptorPath);
    if (!merged.ok()) {
        m_context.dialogs.error(&m_context.window, merged.message());
        return;
    }
    // The merge yields the skin's id, which Update Player in Project later uses to find the
    // installed movie.
    m_skinId = merged.value();
    replaceWithCopy(choice.moviePath, movie);
    // The new skin's movie runs with the installation's runtime, not the one the project had.
    if (const Result runtime = RefreshPlayerRuntime(folders.ExeDir, folders.WorkDir); !runtime) {
        m_context.dialogs.error(&m_context.window, runtime.message());
    }
    // The preview is pointed at the project's copy rather than the skin folder's original, then
    // refreshed.
    m_with.preview.setPreviewMoviePath(movie);
    m_with.preview.ForcePreviewRefresh();
    m_with.markModified();
    m_with.options.applySkinType();
    m_with.player.hide();
    m_with.player.show();
    m_with.keepPreviewInFront();
}

void SkinsController::InstallPlayerDesign() {
    m_context.songEditor.commitPending();
    const AppFolders& folders = m_context.folders;
    QWidget* window = &m_context.window;
    const QString package = m_context.dialogs.openFile(
        window, QStringLiteral("Open"), folders.UserDir, QStringLiteral("Zip Files (*.zip)|*.zip"));
    if (package.isEmpty()) {
        return;
    }
    // The package is unpacked through the scratch folder into the user's skins folder.
    const SkinInstallOutcome outcome =
        InstallSkinPackage(package, folders.ScratchDir, folders.UserSkinsDir);
    // An unpack message is reported on its own and does not stop the result below from being
    // reported as well.
    if (!outcome.unpackMessage.isEmpty()) {
        m_context.dialogs.error(window, outcome.unpackMessage);
    }
    // A copy message takes precedence over the installed flag; with no message and no installed
    // skin, the package is called incorrect.
    if (!outcome.copyMessage.isEmpty()) {
        m_context.dialogs.error(window, outcome.copyMessage);
    } else if (outcome.installed) {
        m_context.dialogs.information(window, QStringLiteral("Installation complete"));
    } else {
        m_context.dialogs.error(window, QStringLiteral("Incorrect package file"));
    }
}

void SkinsController::UpdatePlayerInProject() {
    m_context.songEditor.commitPending();
    const AppFolders& folders = m_context.folders;
    QWidget* window = &m_context.window;
    // A skin the user installed replaces the shipped one of the same id.
    const QString skinsFolder = ListSkins({SkinsFolder(folders.ExeDir), folders.UserSkinsDir})
                                    .folderFor(m_skinId, SkinsFolder(folders.ExeDir));
    // With no skin id there is nothing to look up, so the path stays empty and the not-installed
    // message follows.
    const QString installed =
        m_skinId.isEmpty() ? QString() : SkinFilePath(skinsFolder, m_skinId, kMovieName);
    // A skin folder without its movie cannot update anything either.
    if (installed.isEmpty() || !QFileInfo(installed).isFile()) {
        m_context.dialogs.information(window,
                                      QStringLiteral("Player ") + m_skinId +
                                          QStringLiteral(" is not installed with your Brellin "
                                                         "Durud Ridad Player"));
        return;
    }
    // Any answer but Ok leaves the project's movie as it is.
    if (m_context.dialogs.message(
            window, UserDialogs::Kind::Confirmation,
            QStringLiteral("Player file in your project will be replaced with the "
                           "one that comes with the software installation.\nAre you sure?"),
            UserDialogs::Buttons::OkCancel) != UserDialogs::Answer::Ok) {
        return;
    }
    replaceWithCopy(installed, folders.WorkDir + kMovieName);
    // Unlike in Change Skin, a runtime failure here ends the command before the completion message
    // and the preview refresh.
    if (const Result runtime = RefreshPlayerRuntime(folders.ExeDir, folders.WorkDir); !runtime) {
        m_context.dialogs.error(window, runtime.message());
        return;
    }
    m_context.dialogs.information(window, QStringLiteral("Update Complete!"));
    m_with.preview.ForcePreviewRefresh();
    m_with.keepPreviewInFront();
}
