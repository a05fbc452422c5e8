/*
 * Converts between the stored application settings and the dialog's plain values. On the way back
 * it checks the disk, so the settings only keep folders and song files that exist.
 */
#include "shell/DefaultSettingsForm.h"

#include <QFileInfo>

#include "app/AppSettings.h"
#include "platform/FileNames.h"

namespace {

QString existingFolderOr(const QString& folder, const QString& fallback) {
    // An empty path is refused before QFileInfo is asked, so a blank field always takes the
    // fallback.
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : fallback;
}

QString existingFileOrEmpty(const QString& file) {
    return !file.isEmpty() && QFileInfo(file).isFile() ? file : QString();
}

}  // namespace

DefaultSettingsForm DefaultSettingsForm::from(const AppSettings& s) {
    // Both flags are stored as integers, and only the value 1 reads as true, so any other stored
    // number unticks its box.
    return {s.defmf, s.defif, s.defpf, s.defs1, s.defs2, s.cbdefs == 1, s.bsan == 1};
}

void DefaultSettingsForm::storeInto(AppSettings& s, const QString& exeDir) const {
    const QString fallback = FileNames::withSeparator(exeDir);
    s.defmf = existingFolderOr(defmf, fallback);
    s.defif = existingFolderOr(defif, fallback);
    s.defpf = existingFolderOr(defpf, fallback);
    s.defs1 = existingFileOrEmpty(defs1);
    s.defs2 = existingFileOrEmpty(defs2);
    s.cbdefs = addDefaultSongs ? 1 : 0;
    s.bsan = browseForSongs ? 1 : 0;
}
