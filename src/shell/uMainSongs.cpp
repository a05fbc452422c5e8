// The song editor and the song commands: show a song, Local and Remote files and pictures,
// Browse, add local songs, delete, move, select all, edit.
#include <QAction>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QToolButton>

#include <algorithm>

#include "document/PlayerDocument.h"
#include "platform/UserDialogs.h"
#include "playlist/MediaFiles.h"
#include "playlist/SongAdding.h"
#include "playlist/SongEditing.h"
#include "shell/PlaylistBox.h"
#include "shell/SongEditorController.h"
#include "shell/uMain.h"
#include "ui_uMain.h"

namespace {

const QString kMusicFilter = QStringLiteral("MP3 Files (*.mp3)|*.mp3|All Files (*.*)|*.*");
const QString kPictureFilter = QStringLiteral(
    "Supported Image Formats (*.jpg;*.jpeg;*.bmp)|*.jpg;*.jpeg;*.bmp|JPEG Image Files "
    "(*.jpg;*.jpeg)|*.jpg;*.jpeg|Bitmap Files (*.bmp)|*.bmp|All Files (*.*)|*.*");
const QString kRemotePrefix = QStringLiteral("http://");

}  // namespace

void TfrmMain::connectSongCommands() {
    connectCommand(ui->miSongAddLocal, pmSg, "pmiSgAddLocal", ui->songTntToolButton9,
                   [this] { AddLocalSongs(); });
    connectCommand(ui->miSongAddRemote, pmSg, "pmiSgAddRemote", ui->songTntToolButton5,
                   [this] { AddRemoteSong(); });
    connect(ui->miImport, &QAction::triggered, this, &TfrmMain::AddLocalSongs);
    connectCommand(ui->miSongDelete, pmSg, "pmiSgDelete", ui->songTntToolButton6,
                   [this] { DeleteSongs(); });
    connectCommand(ui->miSongUp, pmSg, "pmiSgUp", ui->songTntToolButton7,
                   [this] { MoveSongs(MoveDirection::Up); });
    connectCommand(ui->miSongDown, pmSg, "pmiSgDown", ui->songTntToolButton8,
                   [this] { MoveSongs(MoveDirection::Down); });
    connectCommand(ui->miSongSelectAll, pmSg, "pmiSgSelectAll", nullptr,
                   [this] { SelectAllSongs(); });
    connectCommand(ui->miSongEdit, pmSg, "pmiSgEdit", nullptr, [this] { EditSong(); });
    connect(ui->rbMp3Local, &QRadioButton::clicked, this, [this] { setFileMode(true); });
    connect(ui->rbMp3Remote, &QRadioButton::clicked, this, [this] { setFileMode(false); });
    connect(ui->rbPicLocal, &QRadioButton::clicked, this, [this] { setPictureMode(true); });
    connect(ui->rbPicRemote, &QRadioButton::clicked, this, [this] { setPictureMode(false); });
    connect(ui->btnSongFile, &QPushButton::clicked, this, &TfrmMain::browseSongFile);
    connect(ui->btnSongPic, &QPushButton::clicked, this, &TfrmMain::browseSongPicture);
    connect(ui->btnSongPicDelete, &QPushButton::clicked, this, [this] {
        ui->TntEdit4->clear();
        m_songEditor->markPending(ui->TntEdit4);
        m_songEditor->commit(ui->TntEdit4);
    });
}

void TfrmMain::ShowSong(int song) {
    m_songEditor->commitPending();
    if (ui->ListSg->count() == 0) {
        return;
    }
    ui->nbkEdit->setCurrentWidget(ui->pgSong);
    if (song < 0) {
        clearSongEditor();
        return;
    }
    const DocumentResult<std::optional<SongFields>> fields =
        m_document->songFields(ui->ListAl->currentRow(), song);
    if (!fields.ok()) {
        m_dialogs.error(this, fields.status.message());
        return;
    }
    if (ui->ListSg->selectedItems().size() > 1) {
        return;
    }
    ui->panSongSettings->setEnabled(true);
    // Filling the editors from the document is not an edit.
    const SongEditorController::Filling filling(*m_songEditor);
    // A line without a song behind it shows empty fields, not the previous song's.
    const SongFields shown = fields.value.value_or(SongFields{});
    ui->TntEdit1->setText(shown.title);
    ui->TntEdit2->setText(shown.composer);
    ui->edPurchaseLink->setText(shown.songUrl);
    ui->TntEdit3->setText(shown.file);
    ui->TntEdit4->setText(shown.artistpic);
    // Each value is remembered for its own mode, so switching back and forth loses nothing.
    const auto remember = [](const QString& value, SongMediaField& field) {
        const bool remote = MediaFiles::isRemote(value);
        field.remote = remote ? value : kRemotePrefix;
        field.local = remote ? QString() : value;
        return !remote;
    };
    const bool localFile = remember(ui->TntEdit3->text(), m_songFile);
    const bool localPicture = remember(ui->TntEdit4->text(), m_songPicture);
    setFileMode(localFile);
    setPictureMode(localPicture);
}

void TfrmMain::setFileMode(bool local) {
    applyMediaMode(local, ui->rbMp3Local, ui->rbMp3Remote, ui->btnSongFile, ui->TntEdit3,
                   m_songFile);
}

void TfrmMain::setPictureMode(bool local) {
    if (!m_songPictureSupported) {
        return;
    }
    applyMediaMode(local, ui->rbPicLocal, ui->rbPicRemote, ui->btnSongPic, ui->TntEdit4,
                   m_songPicture);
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
    browseSongMedia(ui->TntEdit3, m_songFile, MediaFolder::Music, m_settings.defmf, kMusicFilter);
}

void TfrmMain::browseSongPicture() {
    browseSongMedia(ui->TntEdit4, m_songPicture, MediaFolder::Pictures, m_settings.defif,
                    kPictureFilter);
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

void TfrmMain::AddLocalSongs() {
    m_songEditor->commitPending();
    const QStringList files =
        m_dialogs.openFiles(this, QStringLiteral("Open"), m_settings.defmf, kMusicFilter);
    addLocalSongFiles(files);
}

void TfrmMain::addLocalSongFiles(const QStringList& files) {
    if (files.isEmpty()) {
        return;
    }
    for (const QString& file : files) {
        if (ui->ListAl->count() == 0) {
            break;
        }
        SongFields song;
        song.title = LocalSongTitle(file);
        song.file = CopyIntoProject(m_folders.WorkDir, file, MediaFolder::Music);
        const DocumentResult<bool> added = AppendSong(*m_document, ui->ListAl->currentRow(), song);
        if (!added.ok()) {
            m_dialogs.error(this, added.status.message());
            return;
        }
        if (added.value) {
            const QSignalBlocker quiet(ui->ListSg);
            ui->ListSg->addItem(song.title);
        }
        selectOnlySong(ui->ListSg->count() - 1);
    }
    RequestPreviewRefresh();
    ForcePreviewRefresh();
    setModified();
}

void TfrmMain::DeleteSongs() {
    m_songEditor->commitPending();
    if (ui->ListSg->count() == 0) {
        return;
    }
    const QList<int> rows = ui->ListSg->selectedRows();
    if (rows.size() >= 2 &&
        m_dialogs.message(
            this, UserDialogs::Kind::Confirmation,
            QStringLiteral("This will delete multiple songs.\r\nAre you sure to proceed?"),
            UserDialogs::Buttons::YesNo) != UserDialogs::Answer::Yes) {
        return;
    }
    const int album = ui->ListAl->currentRow();
    const Result deleted = ::DeleteSongs(*m_document, m_folders.WorkDir, album, rows);
    if (!deleted) {
        m_dialogs.error(this, deleted.message());
        return;
    }
    reloadDocumentViews();
    setModified();
    RequestPreviewRefresh();
    ShowAlbum(std::clamp(album, 0, std::max(0, ui->ListAl->count() - 1)));
    ui->ListSg->setFocus();
    if (ui->ListSg->count() > 0 && !rows.isEmpty()) {
        // The position of the last deleted line, or the new last line.
        selectOnlySong(std::min(rows.last(), ui->ListSg->count() - 1));
    }
    updateSongCommands();
}

void TfrmMain::MoveSongs(MoveDirection direction) {
    m_songEditor->commitPending();
    if (ui->ListSg->count() < 2) {
        return;
    }
    const int album = ui->ListAl->currentRow();
    const DocumentResult<QList<int>> moved =
        ::MoveSongs(*m_document, album, ui->ListSg->selectedRows(), direction);
    if (!moved.ok()) {
        m_dialogs.error(this, moved.status.message());
        return;
    }
    if (moved.value == ui->ListSg->selectedRows()) {
        return;  // the first (or last) song is among them: nothing moved
    }
    const int focused = ui->ListSg->currentRow();
    ShowAlbum(album);
    {
        const QSignalBlocker quiet(ui->ListSg);
        for (int row : moved.value) {
            ui->ListSg->item(row)->setSelected(true);
        }
        const int step = direction == MoveDirection::Up ? -1 : 1;
        ui->ListSg->setCurrentRow(std::clamp(focused + step, 0, ui->ListSg->count() - 1),
                                  QItemSelectionModel::NoUpdate);
    }
    if (moved.value.size() == 1) {
        ui->ListSg->setCurrentRow(moved.value.first(), QItemSelectionModel::NoUpdate);
        ShowSong(moved.value.first());
    }
    updateSongCommands();
    setModified();
    RequestPreviewRefresh();
}

void TfrmMain::SelectAllSongs() {
    m_songEditor->commitPending();
    ShowSong(ui->ListSg->currentRow());
    {
        const QSignalBlocker quiet(ui->ListSg);
        ui->ListSg->selectAll();
    }
    updateSongCommands();
}

void TfrmMain::EditSong() {
    if (ui->ListSg->selectedItems().isEmpty()) {
        return;
    }
    ui->nbkEdit->setCurrentWidget(ui->pgSong);
    ui->TntEdit1->setFocus();
    ui->TntEdit1->selectAll();
}
