#pragma once

#include <QString>

#include "platform/ProfileFile.h"
#include "platform/Result.h"

// The in-memory copy of the settings file: one field per key, named as the key.
struct AppSettings {
    QString Language = QStringLiteral("en");
    int cbdefs = 1;  // 1: add the default songs to new albums
    int bsan = 1;    // kept and written back; nothing reads it
    QString defmf;   // default music folder
    QString defif;   // default image folder
    QString defpf;   // default publish folder
    QString defs1;   // default song 1 (an MP3 file) or empty
    QString defs2;   // default song 2 or empty
    QString defFtpHost;
    QString defFtpUser;
    QString defFtpPass;  // stored as typed, in plain text
    QString defFtpDir;
    QString defFtpPort = QStringLiteral("21");
    QString defTransferMode = QStringLiteral("active");
    // SFTP: a private key to log in with; empty: password only.
    QString defFtpKeyFile;
    QString defFtpProtocol = QStringLiteral("ftp");  // "ftp", "ftps" or "sftp"; other: "ftp"
    int autorefresh = 1;                             // 1: Auto-Refresh on; any other value: off
    int LanguageCharset = 0;  // character-set number of the current language; set with it
};

struct AppFolders;

// The defaults of the three folder settings.
struct DefaultFolders {
    QString defmf;
    QString defif;
    QString defpf;
};
// The default music, image and publish folders of `folders`.
DefaultFolders DefaultFoldersFor(const AppFolders& folders);

// The settings file "brelmusicplayer.ini" in the settings folder (AppFolders::ConfigDir). Every
// write goes to disk at once; a refused write gives "Unable to write to <path>". The file holds
// the FTP password, so it is made readable by its owner only.
class AppSettingsFile {
public:
    static QString fileName() { return QStringLiteral("brelmusicplayer.ini"); }

    explicit AppSettingsFile(const QString& configDir);

    const QString& path() const { return m_file.path(); }
    bool exists() const { return m_file.exists(); }

    // Creates the file, holding Language "en", when it does not exist yet.
    Result createIfMissing();

    // Reads the start-up values (all keys but Language and autorefresh) into `settings`, in the
    // order the format fixes, replacing a folder that does not exist by its default and a
    // default song that does not exist by empty.
    void readStartupValues(AppSettings& settings, const DefaultFolders& defaults) const;

    // Writes defmf, defif, defpf, defs1, defs2, then cbdefs and bsan; stops at the first refusal.
    Result saveDefaults(const AppSettings& settings);

    QString readLanguage() const;
    Result writeLanguage(const QString& language);

    // The stored autorefresh value as it stands (1 means on).
    int readAutoRefresh() const;
    // Writes 1 for on and 0 for off.
    Result writeAutoRefresh(bool on);

    // Writes the six FTP keys in their fixed order, then the protocol; stops at the first
    // refusal.
    Result writeFtpSettings(const AppSettings& settings);

private:
    Result checked(bool written) const;
    Result writeText(const QString& key, const QString& value);
    Result writeNumber(const QString& key, int value);

    ProfileFile m_file;
};
