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
DocumentResult<QString> MergeSkinDescriptor(PlayerDocument& project, const QString& descriptorPath);

// What installing a skin package did, in the words the user sees.
struct SkinInstallOutcome {
    QString unpackMessage;   // a failure of the unpacking, if any
    bool installed = false;  // "Installation complete" when true, else "Incorrect package file"
};

// Unpacks the package `packagePath` into `scratchDir` + "install/", copies whatever arrived into
// `skinsFolder` (files replaced, other files of a skin kept) and empties `scratchDir` again.
// Without a scratch folder a temporary folder of its own is used.
SkinInstallOutcome InstallSkinPackage(const QString& packagePath, const QString& scratchDir,
                                      const QString& skinsFolder);
