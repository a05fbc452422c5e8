#pragma once

#include <QIcon>

// The main window's small pictures, drawn from simple shapes so they stay sharp at any scale.
enum class ToolIcon {
    New,
    Open,
    Save,
    Close,
    Publish,
    Refresh,
    PreviewInBrowser,
    UserGuide,
    Add,
    Remove,
    MoveUp,
    MoveDown,
    AddLocalSongs,
    AddRemoteSong,
    Undo,
    Redo,
};

QIcon MakeToolIcon(ToolIcon kind);
