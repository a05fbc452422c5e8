#pragma once

#include <QObject>

#include <functional>

#include "platform/Result.h"
#include "shell/CommandContext.h"
#include "shell/PlaylistController.h"
#include "shell/UndoTexts.h"

class DocumentHistory;
class QAction;
class QBoxLayout;
class QMenuBar;
class QStyle;
class QToolButton;

// Undo and Redo of every change to the project's document: the history itself, the Edit menu
// that names the step each item acts on in the user's language, and the lists shown again near
// where they stood once a step is taken back or made again.
class HistoryController : public QObject {
    Q_OBJECT
public:
    struct Collaborators {
        // Where the lists stand, and showing them again near there.
        std::function<PlaylistController::Place()> listPlace;
        std::function<void(const PlaylistController::Place&)> showLists;
        std::function<void()> reloadPreview;
        // The project's modified flag follows the distance from the saved state.
        std::function<void(bool)> setModified;
    };

    HistoryController(CommandContext context, Collaborators collaborators,
                      QObject* parent = nullptr);

    DocumentHistory& history() const { return *m_history; }

    // An Edit menu with Undo and Redo, put into `bar` before `before`, as desktop programs have
    // it between File and View.
    void addEditMenu(QMenuBar& bar, QAction* before, QStyle* style);
    // Undo and Redo buttons in a tool bar, after a separator, at `index` of its layout; they
    // share the menu items (addEditMenu() first) and look like `model`.
    void addToolButtons(QBoxLayout& bar, int index, const QToolButton& model);
    // Undo and Redo, after the pending edit is committed (it is the newest change).
    void UndoEdit();
    void RedoEdit();
    // The items' texts in a language. Steps already taken are named in it too.
    void setTexts(const UndoTexts& texts);

private:
    void showRestored(const Result& outcome);
    void nameItems();

    CommandContext m_context;
    Collaborators m_with;
    DocumentHistory* m_history;
    QAction* m_undo = nullptr;
    QAction* m_redo = nullptr;
    UndoTexts m_texts;
    // Where the lists stood when Undo or Redo began.
    PlaylistController::Place m_placeBeforeRestore;
};
