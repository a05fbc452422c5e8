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
#include "shell/uMain.h"
#include "ui_uMain.h"

namespace {

// Where a committable editor's text goes in the document, by the editor's Tag.
struct CommitTarget {
    QString kind;
    QString field;
    bool onElement = false;  // true: an attribute of the owner element; false: a child element
    int buttonNumber = 0;    // link buttons 1 to 3; 0 for albums and songs
};

std::optional<CommitTarget> commitTarget(int tag) {
    switch (tag) {
        case 1:
            return CommitTarget{QStringLiteral("station"), QStringLiteral("name"), true};
        case 2:
            return CommitTarget{QStringLiteral("song"), QStringLiteral("title"), false};
        case 3:
            return CommitTarget{QStringLiteral("song"), QStringLiteral("composer"), false};
        case 4:
            return CommitTarget{QStringLiteral("song"), QStringLiteral("file"), false};
        case 5:
            return CommitTarget{QStringLiteral("song"), QStringLiteral("artistpic"), false};
        case 13:
            return CommitTarget{QStringLiteral("song"), QStringLiteral("song_url"), false};
        case 6:
        case 7:
        case 8:
        case 9:
        case 10:
        case 11:
            return CommitTarget{QStringLiteral("button"),
                                tag % 2 == 0 ? QStringLiteral("text") : QStringLiteral("link"),
                                true, (tag - 4) / 2};
        default:
            return std::nullopt;
    }
}

int tagOf(const QWidget* editor) {
    return editor == nullptr ? 0 : editor->property("Tag").toInt();
}

}  // namespace

const QString& TfrmMain::documentPath() const {
    return m_document->documentPath();
}

QList<QLineEdit*> TfrmMain::committableEditors() const {
    return {ui->edAName, ui->TntEdit1, ui->TntEdit2, ui->TntEdit3, ui->TntEdit4, ui->edPurchaseLink,
            ui->bt1,     ui->bu1,      ui->bt2,      ui->bu2,      ui->bt3,      ui->bu3};
}

void TfrmMain::setUpEditors() {
    m_document = std::make_unique<PlayerDocument>(*this);
    for (QLineEdit* editor : committableEditors()) {
        // Only the user's typing is an edit; filling an editor from the document is not.
        connect(editor, &QLineEdit::textEdited, this, [this] { m_editPending = true; });
        // Return and leaving the field both end an edit.
        connect(editor, &QLineEdit::editingFinished, this,
                [this, editor] { CommitFieldEdit(editor); });
    }
}

void TfrmMain::CommitFieldEdit(QWidget* editor) {
    const auto* line = qobject_cast<QLineEdit*>(editor);
    const std::optional<CommitTarget> target = commitTarget(tagOf(editor));
    if (!m_editPending || line == nullptr || !target) {
        return;
    }
    const bool isButton = target->buttonNumber > 0;
    const int owner = isButton ? target->buttonNumber : ui->ListAl->currentRow();
    const int song = ui->ListSg->currentRow();
    const DocumentResult<bool> written = m_document->WriteDocumentValue(
        line->text(), target->kind, QString(), song, owner, target->field, target->onElement);
    if (!written.ok()) {
        m_dialogs.error(this, written.status.message());
    }
    RequestPreviewRefresh();
}

void TfrmMain::commitFocusedEdit() {
    if (QWidget* focused = focusWidget()) {
        CommitFieldEdit(focused);
    }
}

void TfrmMain::clearDocumentViews() {
    ui->ListAl->clear();
    ui->ListSg->clear();
    for (QLineEdit* editor : {ui->edAName, ui->TntEdit1, ui->TntEdit2, ui->TntEdit3, ui->TntEdit4,
                              ui->edPurchaseLink}) {
        editor->clear();
    }
    ui->edComment->clear();
    m_editPending = false;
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
    m_editPending = false;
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
