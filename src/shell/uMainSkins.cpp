// The skin commands: change the project's skin, install skins from a package, update the
// project's player movie.
#include <QAction>
#include <QFile>
#include <QFileInfo>

#include "document/PlayerDocument.h"
#include "platform/FileNames.h"
#include "platform/ShockwaveDurud.h"
#include "platform/UserDialogs.h"
#include "player/LivePreview.h"
#include "player/SkinChange.h"
#include "player/SkinChooser.h"
#include "player/SkinFolders.h"
#include "player/uSelectPD.h"
#include "shell/DocumentHistory.h"
#include "shell/OwnedDialog.h"
#include "shell/SongEditorController.h"
#include "shell/uMain.h"
#include "ui_uMain.h"

namespace {

const QString kMovieName = QStringLiteral("mp3player.swf");

// Puts a copy of `source` at `target`, replacing what was there.
bool replaceWithCopy(const QString& source, const QString& target) {
    if (!QFileInfo(source).isFile()) {
        return false;
    }
    QFile::remove(target);
    return QFile::copy(source, target);
}

}  // namespace

void TfrmMain::connectSkinCommands() {
    connect(ui->miCS, &QAction::triggered, this, &TfrmMain::ChangeSkin);
    connect(ui->miIPD, &QAction::triggered, this, &TfrmMain::InstallPlayerDesign);
    connect(ui->miUpdatePlayer, &QAction::triggered, this, &TfrmMain::UpdatePlayerInProject);
}

SkinChooser& TfrmMain::skinChooser() {
    if (m_skinChooser == nullptr) {
        m_skinChooser = OwnedDialog<TfrmSelectPD>(this);
    }
    return *m_skinChooser;
}

void TfrmMain::ChangeSkin() {
    m_songEditor->commitPending();
    const SkinChoice choice = skinChooser().chooseSkin(m_folders.ExeDir, m_skinId);
    if (choice.moviePath.isEmpty()) {
        return;
    }
    // The settings and the movie go back together on Undo.
    const DocumentHistory::Step step(*m_history, QStringLiteral("Change Skin"),
                                     {m_folders.WorkDir + kMovieName});
    // The document is moved first: a skin whose descriptor cannot be read changes nothing, so
    // the project never pairs one skin's movie with another skin's settings.
    const DocumentResult<QString> merged = MergeSkinDescriptor(*m_document, choice.descriptorPath);
    if (!merged.ok()) {
        m_dialogs.error(this, merged.status.message());
        return;
    }
    m_skinId = merged.value;
    const QString movie = m_folders.WorkDir + kMovieName;
    replaceWithCopy(choice.moviePath, movie);
    // The new skin's movie runs with the installation's runtime, not the one the project had.
    if (const Result runtime = RefreshPlayerRuntime(m_folders.ExeDir, m_folders.WorkDir);
        !runtime) {
        m_dialogs.error(this, runtime.message());
    }
    m_preview->setPreviewMoviePath(movie);
    ForcePreviewRefresh();
    setModified();
    applySkinType(QString());
    ui->SwfPlayer->hide();
    ui->SwfPlayer->show();
    KeepPreviewInFront();
}

void TfrmMain::InstallPlayerDesign() {
    m_songEditor->commitPending();
    const QString package = m_dialogs.openFile(this, QStringLiteral("Open"), m_folders.UserDir,
                                               QStringLiteral("Zip Files (*.zip)|*.zip"));
    if (package.isEmpty()) {
        return;
    }
    const SkinInstallOutcome outcome =
        InstallSkinPackage(package, m_folders.ScratchDir, m_folders.UserSkinsDir);
    if (!outcome.unpackMessage.isEmpty()) {
        m_dialogs.error(this, outcome.unpackMessage);
    }
    if (!outcome.copyMessage.isEmpty()) {
        m_dialogs.error(this, outcome.copyMessage);
    } else if (outcome.installed) {
        m_dialogs.information(this, QStringLiteral("Installation complete"));
    } else {
        m_dialogs.error(this, QStringLiteral("Incorrect package file"));
    }
}

void TfrmMain::UpdatePlayerInProject() {
    m_songEditor->commitPending();
    // A skin the user installed replaces the shipped one of the same id.
    const QString skinsFolder = ListSkins({SkinsFolder(m_folders.ExeDir), m_folders.UserSkinsDir})
                                    .folderFor(m_skinId, SkinsFolder(m_folders.ExeDir));
    const QString installed =
        m_skinId.isEmpty() ? QString() : SkinFilePath(skinsFolder, m_skinId, kMovieName);
    // A skin folder without its movie cannot update anything either.
    if (installed.isEmpty() || !QFileInfo(installed).isFile()) {
        m_dialogs.information(this, QStringLiteral("Player ") + m_skinId +
                                        QStringLiteral(" is not installed with your Brellin "
                                                       "Durud Ridad Player"));
        return;
    }
    if (m_dialogs.message(
            this, UserDialogs::Kind::Confirmation,
            QStringLiteral("Player file in your project will be replaced with the "
                           "one that comes with the software installation.\nAre you sure?"),
            UserDialogs::Buttons::OkCancel) != UserDialogs::Answer::Ok) {
        return;
    }
    replaceWithCopy(installed, m_folders.WorkDir + kMovieName);
    if (const Result runtime = RefreshPlayerRuntime(m_folders.ExeDir, m_folders.WorkDir);
        !runtime) {
        m_dialogs.error(this, runtime.message());
        return;
    }
    m_dialogs.information(this, QStringLiteral("Update Complete!"));
    ForcePreviewRefresh();
    KeepPreviewInFront();
}
