// The main window as a view of the player data document: the editors and the commits of typed
// edits, the edit history, and the playlist controller that keeps the lists.
#include <QCheckBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProxyStyle>

#include "document/PlayerDocument.h"
#include "shell/HistoryController.h"
#include "shell/MainControls.h"
#include "shell/PreviewController.h"
#include "shell/SongEditorController.h"
#include "shell/uMain.h"
#include "ui_uMain.h"

// Builds the document, the song editor, the edit history and the playlist controller, and wires
// their callbacks back to the window. setUpEditors makes the document first, then the song editor
// over it and both lists, then the history, which needs both. setUpPlaylist needs history(), so it
// follows setUpEditors. The document side reaches the window through showButton,
// requestPreviewRefresh and documentChanged.
const QString& TfrmMain::documentPath() const {
    return m_document->documentPath();
}

QList<QLineEdit*> TfrmMain::committableEditors() const {
    const SongFieldEdits song = songFieldEdits(*ui);
    // The comment editor is a plain text edit and is not among the watched line editors.
    return {ui->edAName, song.title, song.composer, song.file, song.picture, ui->edPurchaseLink,
            ui->bt1,     ui->bu1,    ui->bt2,       ui->bu2,   ui->bt3,      ui->bu3};
}

void TfrmMain::setUpEditors() {
    m_document = std::make_unique<PlayerDocument>(*this);
    m_songEditor = std::make_unique<SongEditorController>(*m_document, m_dialogs, *ui->ListAl,
                                                          *ui->ListSg, *this);
    for (QLineEdit* editor : committableEditors()) {
        m_songEditor->watch(editor);
    }
    setUpHistory();
}

void TfrmMain::setUpPlaylist() {
    m_playlist = std::make_unique<PlaylistController>(
        PlaylistController::Context{*m_document, history(), m_dialogs, *m_songEditor, m_settings,
                                    m_folders, *this, *ui, *pmAl, *pmSg});
    PlaylistController* playlist = m_playlist.get();
    connect(playlist, &PlaylistController::songShown, this, &TfrmMain::ShowSong);
    connect(playlist, &PlaylistController::modified, this, [this] { setModified(); });
}

void TfrmMain::setUpHistory() {
    m_historyController = std::make_unique<HistoryController>(
        CommandContext{*this, m_dialogs, m_folders, *m_document, *m_songEditor},
        HistoryController::Collaborators{
            [this] { return playlistPlace(); },
            [this](const PlaylistPlace& place) { m_playlist->showRestored(place); },
            [this] { m_previews->ForcePreviewRefresh(); },
            [this](bool modified) { setModified(modified); }});
    m_historyController->addEditMenu(*menuBar(), ui->mnView->menuAction(), m_menuStyle);
    // The undo and redo tool buttons go just after ToolButton4 in the first toolbar.
    m_historyController->addToolButtons(
        *ui->layToolBar1, ui->layToolBar1->indexOf(ui->ToolButton4) + 1, *ui->ToolButton1);
}

DocumentHistory& TfrmMain::history() const {
    return m_historyController->history();
}

void TfrmMain::clearDocumentViews() {
    const SongFieldEdits song = songFieldEdits(*ui);
    for (QLineEdit* editor :
         {ui->edAName, song.title, song.composer, song.file, song.picture, ui->edPurchaseLink}) {
        editor->clear();
    }
    ui->edComment->clear();
    // Discarded after clearing, so nothing pending from the old document is committed.
    m_songEditor->discard();
}

void TfrmMain::showButton(int number, const QString& text, const QString& link, bool display) {
    const std::array<std::tuple<QLineEdit*, QLineEdit*, QCheckBox*>, 3> buttons{
        {{ui->bt1, ui->bu1, ui->cbB1}, {ui->bt2, ui->bu2, ui->cbB2}, {ui->bt3, ui->bu3, ui->cbB3}}};
    // Only buttons 1 to 3 exist; number 2 picks bt2, bu2 and cbB2, and other numbers are ignored.
    if (number < 1 || number > 3) {
        return;
    }
    const auto& [textEdit, linkEdit, shown] = buttons[std::size_t(number - 1)];
    textEdit->setText(text);
    linkEdit->setText(link);
    // Only the checkbox is blocked, so showing its state doesn't fire its toggle; the text edits
    // are set unblocked.
    const QSignalBlocker quiet(shown);
    shown->setChecked(display);
}

void TfrmMain::requestPreviewRefresh() {
    RequestPreviewRefresh();
}

void TfrmMain::documentChanged() {
    setModified();
}
