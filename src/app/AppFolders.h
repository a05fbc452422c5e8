#pragma once

#include <QString>

// The folders every part of the program works in. Each path ends with '/'. They are fixed at
// start-up and read-only afterwards.
struct AppFolders {
    QString ExeDir;      // the installation folder: the executable's own folder
    QString AppDataDir;  // the user's data folder + "BrelRidadPlayer/"
    QString WorkDir;     // AppDataDir + "Work/": the open project lives here
    QString ScratchDir;  // temp folder + "Mp3PlayerProjectTest/"; empty when unusable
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

// The scratch folder below `tempBase`, created with its parents; empty when `tempBase` is blank
// or the folder cannot be made.
QString PrepareScratchDir(const QString& tempBase);

// Fixes ExeDir, WorkDir and ScratchDir (ScratchDir is created here).
AppFolders ResolveAppFolders(const FolderInputs& inputs);

// Creates WorkDir, the project folder and the publish folder when they are missing; failures are
// ignored. A folder already there under another letter case ("project") is used as it is.
void CreateStartupFolders(AppFolders& folders);

// `base` + `relativeFolder` + '/', spelled as an existing folder when one matches without regard
// to case, else as given.
QString FolderBelow(const QString& base, const QString& relativeFolder);
