/*
 * Wires the song page's radio buttons, Browse buttons and picture Delete, and fills the page for
 * one song. For the music file and for the picture, a MediaField keeps a local path and an
 * address. applyMediaMode swaps the editor between the two and marks the change pending with the
 * song editor. Browse copies a chosen file into the project and commits it at once. show refills
 * both fields and switches each to the mode its stored value implies.
 */
#include "shell/SongPanel.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "app/AppFolders.h"
#include "app/AppSettings.h"
#include "document/PlayerDocument.h"
#include "platform/UserDialogs.h"
#include "playlist/MediaFiles.h"
#include "shell/MainControls.h"
#include "shell/PlaylistBox.h"
#include "shell/PlaylistController.h"
#include "shell/SongEditorController.h"
#include "ui_uMain.h"

namespace {

const QString kPictureFilter = QStringLiteral(
    "Supported Image Formats (*.jpg;*.jpeg;*.bmp)|*.jpg;*.jpeg;*.bmp|JPEG Image Files "
    "(*.jpg;*.jpeg)|*.jpg;*.jpeg|Bitmap Files (*.bmp)|*.bmp|All Files (*.*)|*.*");
// The text the address slot starts with when the song's value is a local file.
const QString kRemotePrefix = QStringLiteral("http://");

}  // namespace

SongPanel::SongPanel(const CommandContext& context, const AppSettings& settings, Ui::TfrmMain& form,
                     QObject* parent)
    : QObject(parent), m_with(context), m_settings(settings), ui(form) {
    // clicked is not emitted by setChecked, so the checks made in applyMediaMode do not loop back
    // here.
    connect(ui.rbMp3Local, &QRadioButton::clicked, this, [this] { setFileMode(true); });
    connect(ui.rbMp3Remote, &QRadioButton::clicked, this, [this] { setFileMode(false); });
    connect(ui.rbPicLocal, &QRadioButton::clicked, this, [this] { setPictureMode(true); });
    connect(ui.rbPicRemote, &QRadioButton::clicked, this, [this] { setPictureMode(false); });
    connect(ui.btnSongFile, &QPushButton::clicked, this, [this] {
        browseMedia(songFieldEdits(ui).file, m_file, MediaFolder::Music, m_settings.defmf,
                    PlaylistController::musicFileFilter());
    });
    connect(ui.btnSongPic, &QPushButton::clicked, this, [this] {
        browseMedia(songFieldEdits(ui).picture, m_picture, MediaFolder::Pictures, m_settings.defif,
                    kPictureFilter);
    });
    connect(ui.btnSongPicDelete, &QPushButton::clicked, this, [this] {
        QLineEdit* picture = songFieldEdits(ui).picture;
        // The field is cleared, marked and committed at once, so the empty picture is written
        // without waiting for focus to move; commit alone would skip an editor that is not
        // pending.
        picture->clear();
        m_with.songEditor.markPending(picture);
        m_with.songEditor.commit(picture);
    });
}

void SongPanel::show(int song) {
    const ResultOf<std::optional<SongFields>> fields =
        m_with.document.songFields(ui.ListAl->currentRow(), song);
    // A failed read is reported, and the page keeps what it showed.
    if (!fields.ok()) {
        m_with.dialogs.error(&m_with.window, fields.message());
        return;
    }
    // With several songs selected, the page is neither filled nor enabled.
    if (ui.ListSg->selectedCount() > 1) {
        return;
    }
    ui.panSongSettings->setEnabled(true);
    // Filling the editors from the document is not an edit.
    const SongEditorController::Filling filling(m_with.songEditor);
    // A line without a song behind it shows empty fields, not the previous song's.
    const SongFields shown = fields.value().value_or(SongFields{});
    const SongFieldEdits edits = songFieldEdits(ui);
    edits.title->setText(shown.title);
    edits.composer->setText(shown.composer);
    ui.edPurchaseLink->setText(shown.songUrl);
    edits.file->setText(shown.file);
    edits.picture->setText(shown.artistpic);
    const auto remember = [](const QString& value, MediaField& field) {
        const bool remote = MediaFiles::isRemote(value);
        field.remote = remote ? value : kRemotePrefix;
        field.local = remote ? QString() : value;
        return !remote;
    };
    const bool localFile = remember(edits.file->text(), m_file);
    const bool localPicture = remember(edits.picture->text(), m_picture);
    // The Filling guard lives until show returns, so the edits these mode switches make are not
    // marked pending.
    setFileMode(localFile);
    setPictureMode(localPicture);
}

void SongPanel::setPictureSupported(bool supported) {
    m_pictureSupported = supported;
    // Turning support on reapplies the mode the radio buttons show; turning it off leaves the
    // editors as they are.
    if (supported) {
        setPictureMode(ui.rbPicLocal->isChecked());
    }
}

void SongPanel::setFileMode(bool local) {
    applyMediaMode(local, ui.rbMp3Local, ui.rbMp3Remote, ui.btnSongFile, songFieldEdits(ui).file,
                   m_file);
}

void SongPanel::setPictureMode(bool local) {
    if (!m_pictureSupported) {
        return;
    }
    applyMediaMode(local, ui.rbPicLocal, ui.rbPicRemote, ui.btnSongPic, songFieldEdits(ui).picture,
                   m_picture);
}

void SongPanel::applyMediaMode(bool local, QRadioButton* localButton, QRadioButton* remoteButton,
                               QPushButton* browse, QLineEdit* edit, MediaField& field) {
    {
        // The blockers keep both buttons' signals quiet while the check moves, and they are
        // released at the end of the block.
        const QSignalBlocker quietLocal(localButton);
        const QSignalBlocker quietRemote(remoteButton);
        (local ? localButton : remoteButton)->setChecked(true);
    }
    // A local file is chosen with Browse; an address is typed.
    browse->setEnabled(local);
    edit->setEnabled(!local);
    QString& shown = local ? field.local : field.remote;
    QString& other = local ? field.remote : field.local;
    if (edit->text() != shown) {
        other = edit->text();
        edit->setText(shown);
        m_with.songEditor.markPending(edit);
    }
}

void SongPanel::browseMedia(QLineEdit* edit, MediaField& field, MediaFolder folder,
                            const QString& startFolder, const QString& filter) {
    const QString chosen =
        m_with.dialogs.openFile(&m_with.window, QStringLiteral("Open"), startFolder, filter);
    if (chosen.isEmpty()) {
        return;
    }
    // The chosen path is shown even when it is not a file, but in that case it stays unmarked and
    // uncommitted.
    edit->setText(chosen);
    if (!QFileInfo(chosen).isFile()) {
        return;
    }
    // The editor shows the path of the project's copy, and that path is what gets marked and
    // written at once.
    field.local = CopyIntoProject(m_with.folders.WorkDir, chosen, folder);
    edit->setText(field.local);
    m_with.songEditor.markPending(edit);
    m_with.songEditor.commit(edit);
}
