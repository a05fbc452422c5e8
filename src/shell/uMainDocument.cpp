// The main window as a view of the player data document: the album and song lists, the editors
// and the commits of typed edits, and the remote song that new projects get as default songs.
#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QStackedWidget>

#include "document/PlayerDocument.h"
#include "document/SkinLayout.h"
#include "platform/UserDialogs.h"
#include "player/LivePreview.h"
#include "playlist/SongAdding.h"
#include "shell/SongEditorController.h"
#include "shell/uMain.h"
#include "ui_uMain.h"

const QString& TfrmMain::documentPath() const {
    return m_document->documentPath();
}

QList<QLineEdit*> TfrmMain::committableEditors() const {
    return {ui->edAName, ui->TntEdit1, ui->TntEdit2, ui->TntEdit3, ui->TntEdit4, ui->edPurchaseLink,
            ui->bt1,     ui->bu1,      ui->bt2,      ui->bu2,      ui->bt3,      ui->bu3};
}

void TfrmMain::setUpEditors() {
    m_document = std::make_unique<PlayerDocument>(*this);
    m_songEditor = std::make_unique<SongEditorController>(*m_document, m_dialogs, *ui->ListAl,
                                                          *ui->ListSg, *this);
    for (QLineEdit* editor : committableEditors()) {
        m_songEditor->watch(editor);
    }
    connect(m_songEditor.get(), &SongEditorController::committed, this,
            &TfrmMain::RequestPreviewRefresh);
}

void TfrmMain::clearDocumentViews() {
    ui->ListAl->clear();
    ui->ListSg->clear();
    for (QLineEdit* editor : {ui->edAName, ui->TntEdit1, ui->TntEdit2, ui->TntEdit3, ui->TntEdit4,
                              ui->edPurchaseLink}) {
        editor->clear();
    }
    ui->edComment->clear();
    m_songEditor->discard();
}

void TfrmMain::setSkinId(const QString& skinId) {
    m_skinId = skinId;
}

void TfrmMain::showButton(int number, const QString& text, const QString& link, bool display) {
    const std::array<std::tuple<QLineEdit*, QLineEdit*, QCheckBox*>, 3> buttons{
        {{ui->bt1, ui->bu1, ui->cbB1}, {ui->bt2, ui->bu2, ui->cbB2}, {ui->bt3, ui->bu3, ui->cbB3}}};
    if (number < 1 || number > 3) {
        return;
    }
    const auto& [textEdit, linkEdit, shown] = buttons[std::size_t(number - 1)];
    textEdit->setText(text);
    linkEdit->setText(link);
    const QSignalBlocker quiet(shown);
    shown->setChecked(display);
}

void TfrmMain::showAlbumNames(const QStringList& names) {
    ui->ListAl->clear();
    ui->ListAl->addItems(names);
}

void TfrmMain::requestPreviewRefresh() {
    RequestPreviewRefresh();
}

void TfrmMain::replaceAlbumItem(int index, const QString& text) {
    if (QListWidgetItem* item = ui->ListAl->item(index)) {
        item->setText(text);
    }
}

void TfrmMain::replaceSongItem(int index, const QString& text) {
    if (QListWidgetItem* item = ui->ListSg->item(index)) {
        item->setText(text);
    }
}

void TfrmMain::documentChanged() {
    setModified();
}

void TfrmMain::selectOnlySong(int song) {
    {
        const QSignalBlocker quiet(ui->ListSg);
        ui->ListSg->clearSelection();
        ui->ListSg->setCurrentRow(song, QItemSelectionModel::ClearAndSelect);
    }
    songSelectionChanged();
}

void TfrmMain::AddRemoteSong() {
    m_songEditor->commitPending();
    if (ui->ListAl->count() == 0) {
        return;
    }
    if (QListWidgetItem* focused = ui->ListSg->currentItem(); focused && focused->isSelected()) {
        focused->setSelected(false);
    }
    QStringList titles;
    for (int i = 0; i < ui->ListSg->count(); ++i) {
        titles << ui->ListSg->item(i)->text();
    }
    SongFields song;
    song.title = NextNewSongTitle(titles);
    song.file = QStringLiteral("http://");
    if (m_defaultSongMarker1 || m_defaultSongMarker2) {
        const QString source = m_defaultSongMarker1 ? m_settings.defs1 : m_settings.defs2;
        (m_defaultSongMarker1 ? m_defaultSongMarker1 : m_defaultSongMarker2) = false;
        song.file = QFileInfo(source).isFile()
                        ? CopyIntoProject(m_folders.WorkDir, source, MediaFolder::Music)
                        : QString();
    }
    const DocumentResult<bool> added = AppendSong(*m_document, ui->ListAl->currentRow(), song);
    if (!added.ok()) {
        m_dialogs.error(this, added.status.message());
        return;
    }
    if (added.value) {
        ui->ListSg->addItem(song.title);
    }
    RequestPreviewRefresh();
    if (ui->ListSg->count() > 0) {
        selectOnlySong(ui->ListSg->count() - 1);
    }
    setModified();
}
