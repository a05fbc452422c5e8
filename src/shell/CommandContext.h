#pragma once

class PlayerDocument;
class QWidget;
class SongEditorController;
class UserDialogs;
struct AppFolders;

// What every command of the main window works with: the window (parent of the dialogs and
// message boxes), the dialogs, the folders, the project's document, and the song editor whose
// pending edit a command commits before it runs.
struct CommandContext {
    QWidget& window;
    UserDialogs& dialogs;
    const AppFolders& folders;
    PlayerDocument& document;
    SongEditorController& songEditor;
};
