#pragma once

#include <QString>

struct AppSettings;

// What the default settings dialog shows and edits, as plain values.
struct DefaultSettingsForm {
    QString defmf;                // music folder
    QString defif;                // image folder
    QString defpf;                // publish folder
    QString defs1;                // default song 1
    QString defs2;                // default song 2
    bool addDefaultSongs = true;  // cbdefs
    bool browseForSongs = true;   // bsan

    static DefaultSettingsForm from(const AppSettings& settings);

    // Copies the form into `settings`: a folder that does not exist (an empty field included)
    // becomes `exeDir`, a default song that is not an existing file becomes empty.
    void storeInto(AppSettings& settings, const QString& exeDir) const;
};
