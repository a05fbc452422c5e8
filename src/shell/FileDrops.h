#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

// What the main window does with files dragged onto it from a file manager. A single project
// file opens wherever it is dropped; MP3 files dropped on the song list become songs of the
// selected album; everything else is refused with a message that says what would be taken.
enum class DropPlace { SongList, Window };

struct DropDecision {
    enum class Action { Refuse, OpenProject, AddSongs };
    Action action = Action::Refuse;
    QString project;    // OpenProject: the project file
    QStringList songs;  // AddSongs: the MP3 files, in the order they were dropped
    // Refuse: why; AddSongs: the files left out, or empty when every file is taken.
    QString message;
};

DropDecision DecideFileDrop(const QList<QUrl>& urls, DropPlace place, bool albumSelected);
