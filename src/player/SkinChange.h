#pragma once

#include <QString>

#include "document/PlayerDocument.h"
#include "platform/Result.h"

// Moves the project's player data document onto the skin described by `descriptorPath`: the
// root takes the skin's `type` and `id` (and its `width` and `height` when it gives them), and
// the support flags of the options, labels and buttons follow the new skin while their values
// stay the project's; the purchase option and label are the new skin's. Saves the document;
// `value` is the new skin id. Fails with "Unable to open XML file" when either file cannot be
// loaded; nothing changes then.
ResultOf<QString> MergeSkinDescriptor(PlayerDocument& project, const QString& descriptorPath);

// What installing a skin package did, in the words the user sees.
struct SkinInstallOutcome {
    QString unpackMessage;   // a failure of the unpacking, if any
    QString copyMessage;     // a failure of the copy into the skins folder, if any
    bool installed = false;  // "Installation complete" when true, else "Incorrect package file"
};

// True when `folder` holds a skin that the gallery and a new project can use: a player data
// document `mp3player.xml` that loads and a readable movie `mp3player.swf`.
bool IsCompleteSkinFolder(const QString& folder);

// Unpacks the package `packagePath` into a fresh `scratchDir` + "install/" and, when it holds
// at least one skin folder and every skin folder at its top is complete, copies those folders
// into `skinsFolder` (files replaced, other files of a skin kept); loose files at the top are
// not skins and stay out. A package that does not unpack cleanly installs nothing. Empties
// `scratchDir` again. Without a usable scratch folder a private temporary folder is used.
SkinInstallOutcome InstallSkinPackage(const QString& packagePath, const QString& scratchDir,
                                      const QString& skinsFolder);

// Copies the installation's player runtime (the files of `exeDir` + "files/common/") over the
// project's in `workDir`, so a skin's movie runs with the runtime it was made for. Each file is
// replaced whole or not at all; fails naming the files that could not be copied.
Result RefreshPlayerRuntime(const QString& exeDir, const QString& workDir);
