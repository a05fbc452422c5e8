#pragma once

#include <QString>

// An INI file read and written one key at a time, with the rules of the Windows profile
// functions the settings format comes from:
// - section and key names match without regard to case; the first match wins;
// - every write goes straight to disk, replacing the file atomically and keeping every other
//   line, comment and the order; a new key goes to the end of its section, a new section to the
//   end of the file;
// - a value read back is trimmed, loses one pair of enclosing quotes, and is at most
//   kMaxValueLength characters; a missing key reads as the default. A value with blanks at
//   either end or enclosing quotes is written in double quotes, so every value reads back as
//   written;
// - integers are written as decimal text; a value starting with "0x" reads as hexadecimal and a
//   value that is not a number reads as the default.
// The file is UTF-8 text and is kept readable and writable by its owner only, because it may hold
// a password.
class ProfileFile {
public:
    static constexpr qsizetype kMaxValueLength = 2047;

    explicit ProfileFile(QString path);

    const QString& path() const { return m_path; }
    bool exists() const;

    QString readString(const QString& section, const QString& key,
                       const QString& defaultValue = {}) const;
    int readInteger(const QString& section, const QString& key, int defaultValue) const;

    // The file as one reading found it, for many values read together: the same rules, one
    // opening of the file instead of one per value.
    class Snapshot {
    public:
        QString readString(const QString& section, const QString& key,
                           const QString& defaultValue = {}) const;
        int readInteger(const QString& section, const QString& key, int defaultValue) const;

    private:
        friend class ProfileFile;
        QString m_content;
        bool m_read = false;  // false: the file is missing or could not be read
    };
    Snapshot snapshot() const;

    // False when the file could not be replaced, or when a name or value holds a line break
    // (or a name holds '[', ']' or '='), which the format cannot carry.
    bool writeString(const QString& section, const QString& key, const QString& value);
    bool writeInteger(const QString& section, const QString& key, int value);

    // The integer rule of the format applied to one value.
    static int parseInteger(const QString& text, int defaultValue);

private:
    QString m_path;
};
