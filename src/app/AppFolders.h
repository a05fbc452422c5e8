#pragma once

#include <QString>

// The folders every part of the program works in. Each path ends with '/'. They are fixed at
// start-up and read-only afterwards.
//
// Run from a build folder (the data beside the executable) everything lives beside the
// executable, written files included. Installed, the data folder is read-only and shared by
// every user, so everything written goes to the user's own folders.
struct AppFolders {
    QString ExeDir;        // the installation data (Skins, lang, files), never written to: the
                           // executable's folder in a build folder, share/brelplayer/ installed
    QString AppDataDir;    // the user's data folder + "BrelRidadPlayer/"
    QString WorkDir;       // AppDataDir + "Work/": the open project lives here
    QString ScratchDir;    // private folder of this run in the temp folder; empty when unusable
    QString ProjectDir;    // "Project/" below UserDir: where project dialogs start
    QString PublishDir;    // "Publish/" below UserDir: the default publish folder
    QString ConfigDir;     // holds the settings file: ExeDir, or the user's configuration folder
    QString MusicDir;      // default music folder: ExeDir + "files/ridad/", or the user's music
    QString ImageDir;      // default image folder: ExeDir + "files/image/", or the user's pictures
    QString UserSkinsDir;  // installed skin packages: ExeDir's "Skins/", or AppDataDir + "Skins/"
    QString UserDir;  // the user's own files start here: ExeDir, or the user's documents folder
};

// The user's folders an installed program writes to; all empty for a build folder.
struct UserFolderInputs {
    QString configDir;     // the user's configuration folder (~/.config)
    QString documentsDir;  // the user's documents folder
    QString musicDir;      // the user's music folder
    QString picturesDir;   // the user's pictures folder
    bool isSet() const { return !configDir.isEmpty(); }
};

// Where the program's folders come from; production asks the platform, tests pass temp folders.
struct FolderInputs {
    QString exeDir;              // the installation data folder (see AppFolders::ExeDir)
    QString appDataDir;          // result of PrepareAppDataDir
    QString tempBase;            // the user's temporary folder; blank when the platform names none
    UserFolderInputs user = {};  // set when installed; empty keeps everything beside exeDir
};

// Where the installation data is for an executable in `executableDir`: beside it (a build
// folder, or a program unpacked into one folder), else in "../share/brelplayer/" (installed).
// With neither, the executable's own folder, as a build folder.
struct InstallLayout {
    QString dataDir;
    bool installed = false;
};
InstallLayout DetectInstallLayout(const QString& executableDir);

// The user's folders as the platform names them; a music or pictures folder that does not
// exist gives way to the documents folder, and that to the home folder.
UserFolderInputs PlatformUserFolders();

// The folder inputs of this run: the layout of the running executable, and for an installed
// program the user's folders.
FolderInputs PlatformFolderInputs(const QString& appDataDir, const QString& tempBase);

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

// Fixes every folder; only ScratchDir is created here.
AppFolders ResolveAppFolders(const FolderInputs& inputs);
// Every folder but ScratchDir (left empty), without touching the disk.
AppFolders FolderNamesFor(const FolderInputs& inputs);

// Creates WorkDir, the project folder and the publish folder when they are missing; failures are
// ignored. A folder already there under another letter case ("project") is used as it is. The
// user's skins folder is made when the first package is installed.
void CreateStartupFolders(AppFolders& folders);

// `base` + `relativeFolder` + '/', spelled as an existing folder when one matches without regard
// to case, else as given.
QString FolderBelow(const QString& base, const QString& relativeFolder);
