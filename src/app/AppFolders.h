#pragma once

#include <QString>

// The folders every part of the program works in. Each path ends with '/'. They are fixed at
// start-up and read-only afterwards.
struct AppFolders {
    QString ExeDir;      // the installation folder: the executable's own folder
    QString AppDataDir;  // the user's data folder + "BrelRidadPlayer/"
    QString WorkDir;     // AppDataDir + "Work/": the open project lives here
    QString ScratchDir;  // private folder of this run in the temp folder; empty when unusable
    QString ProjectDir;  // ExeDir + "Project/": where project dialogs start
    QString PublishDir;  // ExeDir + "Publish/"
};

// Where the program's folders come from; production asks the platform, tests pass temp folders.
struct FolderInputs {
    QString exeDir;      // folder of the executable
    QString appDataDir;  // result of PrepareAppDataDir
    QString tempBase;    // the user's temporary folder; blank when the platform names none
};

// The user's data folder as the platform names it (empty when it cannot).
QString PlatformDataBase();
// The folder of the running executable with a trailing '/' (needs the application object).
QString ApplicationExeDir();

// `dataBase` + "/BrelRidadPlayer/"; an empty base gives "/BrelRidadPlayer/".
QString AppDataDirFor(const QString& dataBase);
// AppDataDirFor and creates the folder with its parents (a failure is ignored).
QString PrepareAppDataDir(const QString& dataBase);

// A new scratch folder of this run below `tempBase` (created with its parents): a fresh
// "Mp3PlayerProjectTest-" name with a random ending, readable and writable by its owner only.
// The temporary folder is shared with every user of the machine, so a fixed name could be
// made first by someone else: a link to the user's documents, or a folder with planted files.
// Empty when `tempBase` is blank or no folder can be made.
QString PrepareScratchDir(const QString& tempBase);

// Removes the scratch folder and everything in it at the end of a run, following no link.
void RemoveScratchDir(const QString& scratchDir);

// Fixes ExeDir, WorkDir and ScratchDir (ScratchDir is created here).
AppFolders ResolveAppFolders(const FolderInputs& inputs);

// Creates WorkDir, the project folder and the publish folder when they are missing; failures are
// ignored. A folder already there under another letter case ("project") is used as it is.
void CreateStartupFolders(AppFolders& folders);

// `base` + `relativeFolder` + '/', spelled as an existing folder when one matches without regard
// to case, else as given.
QString FolderBelow(const QString& base, const QString& relativeFolder);
