/*
 * Reads and writes the settings file through one ProfileFile, with every key in the same section.
 * Each write goes through `checked`, which turns ProfileFile's true or false into a Result that
 * names the file. Writes of several keys stop at the first refusal, and the keys written before it
 * stay on disk. Defaults come from a default-built AppSettings, so a missing key reads as that
 * field's initial value.
 */
#include "app/AppSettings.h"

#include <QFileInfo>

#include <initializer_list>
#include <utility>

#include "app/AppFolders.h"
#include "platform/FileNames.h"

namespace {

// Every key lives in this section. Auto-Refresh has always been addressed as "settings"; section
// names match without case, so both land in the same section.
const QString kSection = QStringLiteral("Settings");
const QString kAutoRefreshSection = QStringLiteral("settings");

// Only `folder` is checked; the fallback is returned even when it does not exist either.
QString existingFolderOr(const QString& folder, const QString& fallback) {
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : fallback;
}

QString existingFileOrEmpty(const QString& file) {
    return !file.isEmpty() && QFileInfo(file).isFile() ? file : QString();
}

}  // namespace

DefaultFolders DefaultFoldersFor(const AppFolders& folders) {
    return {folders.MusicDir, folders.ImageDir, folders.PublishDir};
}

AppSettingsFile::AppSettingsFile(const QString& configDir)
    : m_file(FileNames::withSeparator(configDir) + fileName()) {}

// A new file gets only Language; every other key reads as its default until it is written.
Result AppSettingsFile::createIfMissing() {
    if (m_file.exists()) {
        return Result::success();
    }
    return writeLanguage(QStringLiteral("en"));
}

// All keys come from one snapshot of the file. A missing key falls back through `fresh`, for
// example cbdefs 1 or defFtpPort "21". For folders, a missing key and a stored folder that was
// deleted both end as the default, e.g. defaults.defmf.
void AppSettingsFile::readStartupValues(AppSettings& s, const DefaultFolders& defaults) const {
    const AppSettings fresh;
    const ProfileFile::Snapshot file = m_file.snapshot();
    auto text = [&file](const QString& key, const QString& fallback) {
        return file.readString(kSection, key, fallback);
    };
    s.cbdefs = file.readInteger(kSection, QStringLiteral("cbdefs"), fresh.cbdefs);
    s.bsan = file.readInteger(kSection, QStringLiteral("bsan"), fresh.bsan);
    s.defmf = existingFolderOr(text(QStringLiteral("defmf"), defaults.defmf), defaults.defmf);
    s.defif = existingFolderOr(text(QStringLiteral("defif"), defaults.defif), defaults.defif);
    s.defpf = existingFolderOr(text(QStringLiteral("defpf"), defaults.defpf), defaults.defpf);
    s.defs1 = existingFileOrEmpty(text(QStringLiteral("defs1"), QString()));
    s.defs2 = existingFileOrEmpty(text(QStringLiteral("defs2"), QString()));
    s.defFtpHost = text(QStringLiteral("defFtpHost"), fresh.defFtpHost);
    s.defFtpUser = text(QStringLiteral("defFtpUser"), fresh.defFtpUser);
    s.defFtpPass = text(QStringLiteral("defFtpPass"), fresh.defFtpPass);
    s.defFtpDir = text(QStringLiteral("defFtpDir"), fresh.defFtpDir);
    s.defFtpPort = text(QStringLiteral("defFtpPort"), fresh.defFtpPort);
    s.defTransferMode = text(QStringLiteral("defTransferMode"), fresh.defTransferMode);
    s.defFtpProtocol = text(QStringLiteral("defFtpProtocol"), fresh.defFtpProtocol);
    s.defFtpKeyFile = text(QStringLiteral("defFtpKeyFile"), fresh.defFtpKeyFile);
}

// Example: if defif is refused, defmf is already on disk, and the later keys, cbdefs and bsan are
// left untouched.
Result AppSettingsFile::saveDefaults(const AppSettings& s) {
    const std::initializer_list<std::pair<QString, QString>> texts = {
        {QStringLiteral("defmf"), s.defmf},
        {QStringLiteral("defif"), s.defif},
        {QStringLiteral("defpf"), s.defpf},
        {QStringLiteral("defs1"), s.defs1},
        {QStringLiteral("defs2"), s.defs2}};
    for (const auto& [key, value] : texts) {
        if (Result status = writeText(key, value); !status.ok()) {
            return status;
        }
    }
    if (Result status = writeNumber(QStringLiteral("cbdefs"), s.cbdefs); !status.ok()) {
        return status;
    }
    return writeNumber(QStringLiteral("bsan"), s.bsan);
}

QString AppSettingsFile::readLanguage() const {
    return m_file.readString(kSection, QStringLiteral("Language"), AppSettings().Language);
}

Result AppSettingsFile::writeLanguage(const QString& language) {
    return writeText(QStringLiteral("Language"), language);
}

// Gives 1 when the key is absent. Any other stored number comes back unchanged, so callers treat
// only 1 as on.
int AppSettingsFile::readAutoRefresh() const {
    return m_file.readInteger(kAutoRefreshSection, QStringLiteral("autorefresh"), 1);
}

Result AppSettingsFile::writeAutoRefresh(bool on) {
    return checked(
        m_file.writeInteger(kAutoRefreshSection, QStringLiteral("autorefresh"), on ? 1 : 0));
}

Result AppSettingsFile::writeFtpSettings(const AppSettings& s) {
    const std::initializer_list<std::pair<QString, QString>> keys = {
        {QStringLiteral("defFtpHost"), s.defFtpHost},
        {QStringLiteral("defFtpUser"), s.defFtpUser},
        {QStringLiteral("defFtpPass"), s.defFtpPass},
        {QStringLiteral("defFtpDir"), s.defFtpDir},
        {QStringLiteral("defFtpPort"), s.defFtpPort},
        {QStringLiteral("defTransferMode"), s.defTransferMode},
        {QStringLiteral("defFtpProtocol"), s.defFtpProtocol},
        {QStringLiteral("defFtpKeyFile"), s.defFtpKeyFile}};
    for (const auto& [key, value] : keys) {
        if (Result status = writeText(key, value); !status.ok()) {
            return status;
        }
    }
    return Result::success();
}

// The message names the path, for example "Unable to write to
// /home/u/.config/BrelRidadPlayer/brelmusicplayer.ini".
Result AppSettingsFile::checked(bool written) const {
    if (written) {
        return Result::success();
    }
    return Result::failure(
        QStringLiteral("Unable to write to %s").replace(QStringLiteral("%s"), m_file.path()));
}

// Every key but autorefresh is written in kSection.
Result AppSettingsFile::writeText(const QString& key, const QString& value) {
    return checked(m_file.writeString(kSection, key, value));
}

Result AppSettingsFile::writeNumber(const QString& key, int value) {
    return checked(m_file.writeInteger(kSection, key, value));
}
