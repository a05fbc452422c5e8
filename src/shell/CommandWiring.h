#pragma once

#include <functional>

class QAction;
class QMenu;
class QObject;
class QToolButton;

// The tool button shows and runs `command` itself; its designed hint becomes the command's tool
// tip, where translations put it too.
void ShareWithButton(QAction* command, QToolButton* button);

// One command from the menu bar, its twin `popUpItem` in a list's pop-up menu and its tool
// button (none: nullptr), all running `run` with `context` alive.
void ConnectCommand(QObject* context, QAction* item, QMenu* popUp, const char* popUpItem,
                    QToolButton* button, const std::function<void()>& run);
