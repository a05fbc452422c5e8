#include "shell/CommandWiring.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

void ShareWithButton(QAction* command, QToolButton* button) {
    // The button copies its default action's tool tip at every change of the action (enabling
    // included), so the hint has to live in the action.
    command->setToolTip(button->toolTip());
    button->setDefaultAction(command);
}

void ConnectCommand(QObject* context, QAction* item, QMenu* popUp, const char* popUpItem,
                    QToolButton* button, const std::function<void()>& run) {
    QObject::connect(item, &QAction::triggered, context, run);
    // The pop-up items keep their own names, which the language files translate; they stay
    // enabled and each command checks its own preconditions.
    if (auto* twin = popUp->findChild<QAction*>(QString::fromLatin1(popUpItem))) {
        QObject::connect(twin, &QAction::triggered, context, run);
    }
    if (button != nullptr) {
        ShareWithButton(item, button);
    }
}
