// The song editor: show a song, Local and Remote files and pictures, Browse.
#include <QAction>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>

#include "document/PlayerDocument.h"
#include "platform/UserDialogs.h"
#include "playlist/MediaFiles.h"
#include "playlist/SongAdding.h"
#include "shell/MainControls.h"
#include "shell/PlaylistBox.h"
#include "shell/SongEditorController.h"
#include "shell/uMain.h"
#include "ui_uMain.h"

namespace {

const QString kPictureFilter = QStringLiteral(
    "Supported Image Formats (*.jpg;*.jpeg;*.bmp)|*.jpg;*.jpeg;*.bmp|JPEG Image Files "
    "(*.jpg;*.jpeg)|*.jpg;*.jpeg|Bitmap Files (*.bmp)|*.bmp|All Files (*.*)|*.*");
const QString kRemotePrefix = QStringLiteral("http://");

}  // namespace

void TfrmMain::connectSongEditor() {
    connect(ui->rbMp3Local, &QRadioButton::clicked, this, [this] { setFileMode(true); });
    connect(ui->rbMp3Remote, &QRadioButton::clicked, this, [this] { setFileMode(false); });
    connect(ui->rbPicLocal, &QRadioButton::clicked, this, [this] { setPictureMode(true); });
    connect(ui->rbPicRemote, &QRadioButton::clicked, this, [this] { setPictureMode(false); });
    connect(ui->btnSongFile, &QPushButton::clicked, this, &TfrmMain::browseSongFile);
    connect(ui->btnSongPic, &QPushButton::clicked, this, &TfrmMain::browseSongPicture);
    connect(ui->btnSongPicDelete, &QPushButton::clicked, this, [this] {
        songFieldEdits(*ui).picture->clear();
        m_songEditor->markPending(songFieldEdits(*ui).picture);
        m_songEditor->commit(songFieldEdits(*ui).picture);
    });
}

void TfrmMain::ShowSong(int song) {
    m_songEditor->commitPending();
    if (ui->ListSg->count() == 0) {
        return;
    }
    ui->nbkEdit->setCurrentWidget(ui->pgSong);
    if (song < 0) {
        m_playlist->clearSongEditor();
        return;
    }
    const DocumentResult<std::optional<SongFields>> fields =
        m_document->songFields(ui->ListAl->currentRow(), song);
    if (!fields.ok()) {
        m_dialogs.error(this, fields.status.message());
        return;
    }
    if (ui->ListSg->selectedCount() > 1) {
        return;
    }
    ui->panSongSettings->setEnabled(true);
    // Filling the editors from the document is not an edit.
    const SongEditorController::Filling filling(*m_songEditor);
    // A line without a song behind it shows empty fields, not the previous song's.
    const SongFields shown = fields.value.value_or(SongFields{});
    songFieldEdits(*ui).title->setText(shown.title);
    songFieldEdits(*ui).composer->setText(shown.composer);
    ui->edPurchaseLink->setText(shown.songUrl);
    songFieldEdits(*ui).file->setText(shown.file);
    songFieldEdits(*ui).picture->setText(shown.artistpic);
    // Each value is remembered for its own mode, so switching back and forth loses nothing.
    const auto remember = [](const QString& value, SongMediaField& field) {
        const bool remote = MediaFiles::isRemote(value);
        field.remote = remote ? value : kRemotePrefix;
        field.local = remote ? QString() : value;
        return !remote;
    };
    const bool localFile = remember(songFieldEdits(*ui).file->text(), m_songFile);
    const bool localPicture = remember(songFieldEdits(*ui).picture->text(), m_songPicture);
    setFileMode(localFile);
    setPictureMode(localPicture);
}

void TfrmMain::setFileMode(bool local) {
    applyMediaMode(local, ui->rbMp3Local, ui->rbMp3Remote, ui->btnSongFile,
                   songFieldEdits(*ui).file, m_songFile);
}

void TfrmMain::setPictureMode(bool local) {
    if (!m_songPictureSupported) {
        return;
    }
    applyMediaMode(local, ui->rbPicLocal, ui->rbPicRemote, ui->btnSongPic,
                   songFieldEdits(*ui).picture, m_songPicture);
}

void TfrmMain::applyMediaMode(bool local, QRadioButton* localButton, QRadioButton* remoteButton,
                              QPushButton* browse, QLineEdit* edit, SongMediaField& field) {
    {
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
        m_songEditor->markPending(edit);
    }
}

void TfrmMain::browseSongFile() {
    browseSongMedia(songFieldEdits(*ui).file, m_songFile, MediaFolder::Music, m_settings.defmf,
                    PlaylistController::musicFileFilter());
}

void TfrmMain::browseSongPicture() {
    browseSongMedia(songFieldEdits(*ui).picture, m_songPicture, MediaFolder::Pictures,
                    m_settings.defif, kPictureFilter);
}

void TfrmMain::browseSongMedia(QLineEdit* edit, SongMediaField& field, MediaFolder folder,
                               const QString& startFolder, const QString& filter) {
    const QString chosen = m_dialogs.openFile(this, QStringLiteral("Open"), startFolder, filter);
    if (chosen.isEmpty()) {
        return;
    }
    edit->setText(chosen);
    if (!QFileInfo(chosen).isFile()) {
        return;
    }
    field.local = CopyIntoProject(m_folders.WorkDir, chosen, folder);
    edit->setText(field.local);
    m_songEditor->markPending(edit);
    m_songEditor->commit(edit);
}
