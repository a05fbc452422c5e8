/*
 * Owns the document's history and connects it to the window. The stack's clean state drives the
 * modified flag. An undo or redo first records the list position, then reports any error and
 * refills the lists at that place. It also adds an Edit menu whose Undo and Redo items are named
 * after the next step, and tool buttons that share those items. Both commands commit the song
 * editor's pending edit before the stack moves.
 */
#include "shell/HistoryController.h"

#include <QAction>
#include <QBoxLayout>
#include <QFrame>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>
#include <QUndoStack>

#include "platform/UserDialogs.h"
#include "shell/DocumentHistory.h"
#include "shell/SongEditorController.h"
#include "shell/ToolIcons.h"

HistoryController::HistoryController(CommandContext context, Collaborators collaborators,
                                     QObject* parent)
    : QObject(parent),
      m_context(context),
      m_with(std::move(collaborators)),
      m_history(new DocumentHistory(context.document, this)) {
    // The history is created as a child of this object, so it is destroyed with it.
    QUndoStack& stack = m_history->stack();
    // Undo back to the saved state clears the flag; any step away from it sets it.
    connect(&stack, &QUndoStack::cleanChanged, this,
            [this](bool clean) { m_with.setModified(!clean); });
    // Recorded before anything is written back, while the views still show the current state.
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
        // Stays disabled until the stack reports that it can undo or redo.
        item->setEnabled(false);
        connect(item, &QAction::triggered, this, command);
        return item;
    };
    m_undo = addItem("miUndo", QKeySequence::keyBindings(QKeySequence::Undo),
                     &HistoryController::UndoEdit);
    // Redo takes both Ctrl+Shift+Z and Ctrl+Y instead of the platform's binding.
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
    // Called once here so the items have text before the stack first changes.
    nameItems();
}

void HistoryController::addToolButtons(QBoxLayout& bar, int index, const QToolButton& model) {
    auto* separator = new QFrame(&m_context.window);
    separator->setObjectName(QStringLiteral("tbHistorySeparator"));
    separator->setFrameShape(QFrame::VLine);
    separator->setFrameShadow(QFrame::Sunken);
    bar.insertWidget(index, separator);
    // Each button copies its size, raise style and focus policy from the model button. It goes
    // right after the previous widget: separator at index, Undo at index+1, Redo at index+2.
    const auto addButton = [&](const char* name, QAction* item, ToolIcon icon) {
        auto* button = new QToolButton(&m_context.window);
        button->setObjectName(QString::fromLatin1(name));
        button->setIconSize(model.iconSize());
        button->setAutoRaise(model.autoRaise());
        button->setFocusPolicy(model.focusPolicy());
        item->setIcon(MakeToolIcon(icon));
        // The button takes the item's text, state and hint, which name the step in the user's
        // language.
        button->setDefaultAction(item);
        bar.insertWidget(++index, button);
    };
    addButton("tbUndo", m_undo, ToolIcon::Undo);
    addButton("tbRedo", m_redo, ToolIcon::Redo);
}

void HistoryController::UndoEdit() {
    // Committing first puts a pending typed edit into the document before the stack moves.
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
    // There is nothing to name before addEditMenu has created the items, and setTexts may be
    // called earlier.
    if (m_undo == nullptr) {
        return;
    }
    const QUndoStack& stack = m_history->stack();
    m_undo->setText(m_texts.undoItem(stack.undoText()));
    m_redo->setText(m_texts.redoItem(stack.redoText()));
}

void HistoryController::showRestored(const Result& outcome) {
    // An error is shown first, but the lists and the preview are refilled either way, at the place
    // recorded before the restore.
    if (!outcome) {
        m_context.dialogs.error(&m_context.window, outcome.message());
    }
    m_with.showLists(m_placeBeforeRestore);
    m_with.reloadPreview();
}
