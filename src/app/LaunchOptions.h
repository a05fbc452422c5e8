#pragma once

#include <QString>
#include <QStringList>

// What the command line of a window start asks for: "brelplayer [--help] [--version] [FILE]".
struct LaunchOptions {
    bool exit = false;  // answered without a window: print `text` and end with `status`
    int status = 0;
    QString text;  // for stdout when `status` is 0, for stderr otherwise
    QString file;  // the project to open, as an absolute path; empty for none
};

// Reads `arguments` (the program name first, as QCoreApplication::arguments gives them).
// `verbsHelp` lists the command-line verbs for --help. A relative file is taken from
// `workingFolder`, so a copy that hands it over to another process names the same file. Needs
// the application object (the parser names the program from it).
LaunchOptions ParseLaunchArguments(const QStringList& arguments, const QString& verbsHelp,
                                   const QString& workingFolder);

// The program's version, as --version and the About box show it.
QString ProgramVersion();
