// The main window as a view of the player data document: the editors and the commits of typed
// edits, the playlist controller that keeps the lists, and Undo and Redo.
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QStackedWidget>
#include <QUndoStack>

#include <algorithm>

#include "document/PlayerDocument.h"
#include "document/SkinLayout.h"
#include "platform/UserDialogs.h"
#include "player/LivePreview.h"
#include "shell/DocumentHistory.h"
#include "shell/MainControls.h"
#include "shell/SongEditorController.h"
#include "shell/uMain.h"
#include "ui_uMain.h"

const QString& TfrmMain::documentPath() const {
    return m_document->documentPath();
}

QList<QLineEdit*> TfrmMain::committableEditors() const {
    const SongFieldEdits song = songFieldEdits(*ui);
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
    connect(m_songEditor.get(), &SongEditorController::committed, this,
            &TfrmMain::RequestPreviewRefresh);
    setUpHistory();
}

void TfrmMain::setUpPlaylist() {
    m_playlist = std::make_unique<PlaylistController>(
        PlaylistController::Context{*m_document, *m_history, m_dialogs, *m_songEditor, m_settings,
                                    m_folders, *this, *ui, *pmAl, *pmSg});
    PlaylistController* playlist = m_playlist.get();
    connect(playlist, &PlaylistController::songShown, this, &TfrmMain::ShowSong);
    connect(playlist, &PlaylistController::modified, this, [this] { setModified(); });
    connect(playlist, &PlaylistController::previewRefreshRequested, this,
            &TfrmMain::RequestPreviewRefresh);
    connect(playlist, &PlaylistController::previewReloadRequested, this,
            &TfrmMain::ForcePreviewRefresh);
}

void TfrmMain::setUpHistory() {
    m_history = new DocumentHistory(*m_document, this);
    QUndoStack& stack = m_history->stack();
    // Undo back to the saved state clears the flag; any step away from it sets it.
    connect(&stack, &QUndoStack::cleanChanged, this, [this](bool clean) { setModified(!clean); });
    connect(m_history, &DocumentHistory::aboutToRestore, this,
            [this] { m_placeBeforeRestore = playlistPlace(); });
    connect(m_history, &DocumentHistory::restored, this, &TfrmMain::showRestoredDocument);
    // An Edit menu between File and View, as desktop programs have it.
    auto* menu = new QMenu(QStringLiteral("&Edit"), this);
    menu->setObjectName(QStringLiteral("mnEdit"));
    menu->setStyle(m_menuStyle);
    menuBar()->insertMenu(ui->mnView->menuAction(), menu);
    const auto addItem = [this, menu](const char* name, const QString& verb,
                                      const QList<QKeySequence>& keys,
                                      void (TfrmMain::*command)()) {
        QAction* item = menu->addAction(verb);
        item->setObjectName(QString::fromLatin1(name));
        item->setShortcuts(keys);
        item->setEnabled(false);
        connect(item, &QAction::triggered, this, command);
        return item;
    };
    QAction* undo = addItem("miUndo", QStringLiteral("&Undo"),
                            QKeySequence::keyBindings(QKeySequence::Undo), &TfrmMain::UndoEdit);
    QAction* redo = addItem(
        "miRedo", QStringLiteral("&Redo"),
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)},
        &TfrmMain::RedoEdit);
    // The item says what it takes back: "Undo Delete Album".
    const auto follow = [](QAction* item, const QString& verb) {
        return [item, verb](const QString& text) {
            item->setText(text.isEmpty() ? verb : verb + QLatin1Char(' ') + text);
        };
    };
    connect(&stack, &QUndoStack::canUndoChanged, undo, &QAction::setEnabled);
    connect(&stack, &QUndoStack::canRedoChanged, redo, &QAction::setEnabled);
    connect(&stack, &QUndoStack::undoTextChanged, undo, follow(undo, QStringLiteral("&Undo")));
    connect(&stack, &QUndoStack::redoTextChanged, redo, follow(redo, QStringLiteral("&Redo")));
}

void TfrmMain::UndoEdit() {
    m_songEditor->commitPending();
    m_history->stack().undo();
}

void TfrmMain::RedoEdit() {
    // A typed edit still pending is newer than anything to redo: committing it ends the redo.
    m_songEditor->commitPending();
    m_history->stack().redo();
}

void TfrmMain::showRestoredDocument(const Result& outcome) {
    if (!outcome) {
        m_dialogs.error(this, outcome.message());
    }
    m_playlist->showRestored(m_placeBeforeRestore);
    ForcePreviewRefresh();
}

void TfrmMain::clearDocumentViews() {
    const SongFieldEdits song = songFieldEdits(*ui);
    for (QLineEdit* editor :
         {ui->edAName, song.title, song.composer, song.file, song.picture, ui->edPurchaseLink}) {
        editor->clear();
    }
    ui->edComment->clear();
    m_songEditor->discard();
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

void TfrmMain::requestPreviewRefresh() {
    RequestPreviewRefresh();
}

void TfrmMain::documentChanged() {
    setModified();
}
