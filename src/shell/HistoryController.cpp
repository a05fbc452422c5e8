#include "shell/HistoryController.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QUndoStack>

#include "platform/UserDialogs.h"
#include "shell/DocumentHistory.h"
#include "shell/SongEditorController.h"

HistoryController::HistoryController(CommandContext context, Collaborators collaborators,
                                     QObject* parent)
    : QObject(parent),
      m_context(context),
      m_with(std::move(collaborators)),
      m_history(new DocumentHistory(context.document, this)) {
    QUndoStack& stack = m_history->stack();
    // Undo back to the saved state clears the flag; any step away from it sets it.
    connect(&stack, &QUndoStack::cleanChanged, this,
            [this](bool clean) { m_with.setModified(!clean); });
    connect(m_history, &DocumentHistory::aboutToRestore, this,
            [this] { m_placeBeforeRestore = m_with.listPlace(); });
    connect(m_history, &DocumentHistory::restored, this, &HistoryController::showRestored);
}

void HistoryController::addEditMenu(QMenuBar& bar, QAction* before, QStyle* style) {
    auto* menu = new QMenu(QStringLiteral("&Edit"), &m_context.window);
    menu->setObjectName(QStringLiteral("mnEdit"));
    menu->setStyle(style);
    bar.insertMenu(before, menu);
    const auto addItem = [this, menu](const char* name, const QList<QKeySequence>& keys,
                                      void (HistoryController::*command)()) {
        QAction* item = menu->addAction(QString());
        item->setObjectName(QString::fromLatin1(name));
        item->setShortcuts(keys);
        item->setEnabled(false);
        connect(item, &QAction::triggered, this, command);
        return item;
    };
    m_undo = addItem("miUndo", QKeySequence::keyBindings(QKeySequence::Undo),
                     &HistoryController::UndoEdit);
    m_redo = addItem(
        "miRedo",
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)},
        &HistoryController::RedoEdit);
    const QUndoStack& stack = m_history->stack();
    connect(&stack, &QUndoStack::canUndoChanged, m_undo, &QAction::setEnabled);
    connect(&stack, &QUndoStack::canRedoChanged, m_redo, &QAction::setEnabled);
    // The items say what they act on: "Undo Delete Album".
    connect(&stack, &QUndoStack::undoTextChanged, this, &HistoryController::nameItems);
    connect(&stack, &QUndoStack::redoTextChanged, this, &HistoryController::nameItems);
    nameItems();
}

void HistoryController::UndoEdit() {
    m_context.songEditor.commitPending();
    m_history->stack().undo();
}

void HistoryController::RedoEdit() {
    // A typed edit still pending is newer than anything to redo: committing it ends the redo.
    m_context.songEditor.commitPending();
    m_history->stack().redo();
}

void HistoryController::setTexts(const UndoTexts& texts) {
    m_texts = texts;
    nameItems();
}

void HistoryController::nameItems() {
    if (m_undo == nullptr) {
        return;
    }
    const QUndoStack& stack = m_history->stack();
    m_undo->setText(m_texts.undoItem(stack.undoText()));
    m_redo->setText(m_texts.redoItem(stack.redoText()));
}

void HistoryController::showRestored(const Result& outcome) {
    if (!outcome) {
        m_context.dialogs.error(&m_context.window, outcome.message());
    }
    m_with.showLists(m_placeBeforeRestore);
    m_with.reloadPreview();
}
