#include "platform/ProfileFile.h"

#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSaveFile>

#include <optional>
#include <utility>

namespace {

constexpr QChar kByteOrderMark(0xFEFF);

// One line of the file: its text and the line break that ended it ("" for a last line without).
struct Line {
    QString text;
    QString ending;
};

struct Lines {
    QList<Line> lines;
    QString newline = QStringLiteral("\n");  // the break used for lines we add
};

Lines splitLines(const QString& content) {
    Lines result;
    bool styleKnown = false;
    qsizetype start = 0;
    while (start < content.size()) {
        const qsizetype lf = content.indexOf(QLatin1Char('\n'), start);
        if (lf < 0) {
            result.lines.append({content.mid(start), QString()});
            break;
        }
        const bool crlf = lf > start && content.at(lf - 1) == QLatin1Char('\r');
        const qsizetype textEnd = crlf ? lf - 1 : lf;
        Line line{content.mid(start, textEnd - start),
                  crlf ? QStringLiteral("\r\n") : QStringLiteral("\n")};
        if (!styleKnown) {
            result.newline = line.ending;
            styleKnown = true;
        }
        result.lines.append(std::move(line));
        start = lf + 1;
    }
    return result;
}

QString joinLines(const QList<Line>& lines) {
    QString content;
    for (const Line& line : lines) {
        content += line.text + line.ending;
    }
    return content;
}

bool sameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The text of a line as the parser sees it: without a leading byte-order mark and blanks.
QString parsedText(const QList<Line>& lines, qsizetype index) {
    QString text = lines.at(index).text;
    if (index == 0 && text.startsWith(kByteOrderMark)) {
        text.remove(0, 1);
    }
    return text.trimmed();
}

std::optional<QString> sectionHeader(const QString& text) {
    if (!text.startsWith(QLatin1Char('['))) {
        return std::nullopt;
    }
    const qsizetype close = text.indexOf(QLatin1Char(']'));
    return (close < 0 ? text.mid(1) : text.mid(1, close - 1)).trimmed();
}

struct Entry {
    QString key;
    QString value;
};

std::optional<Entry> keyEntry(const QString& text) {
    if (text.startsWith(QLatin1Char(';'))) {
        return std::nullopt;
    }
    const qsizetype equals = text.indexOf(QLatin1Char('='));
    if (equals <= 0) {
        return std::nullopt;
    }
    return Entry{text.left(equals).trimmed(), text.mid(equals + 1).trimmed()};
}

// Where a key is, or would go, in the file.
struct Location {
    qsizetype section = -1;    // line of the first matching section header
    qsizetype key = -1;        // line of the key in that section
    qsizetype lastEntry = -1;  // last header or key line of that section
    QString value;
};

Location locate(const QList<Line>& lines, const QString& section, const QString& key) {
    Location where;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString text = parsedText(lines, i);
        if (const auto header = sectionHeader(text)) {
            if (where.section >= 0) {
                break;  // the section we want has ended
            }
            if (sameName(*header, section)) {
                where.section = i;
                where.lastEntry = i;
            }
            continue;
        }
        if (where.section < 0) {
            continue;
        }
        if (const auto entry = keyEntry(text)) {
            where.lastEntry = i;
            if (where.key < 0 && sameName(entry->key, key)) {
                where.key = i;
                where.value = entry->value;
            }
        }
    }
    return where;
}

enum class ReadStatus { Ok, Missing, Failed };

ReadStatus readLines(const QString& path, Lines& out) {
    QFile file(path);
    if (!file.exists()) {
        return ReadStatus::Missing;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        return ReadStatus::Failed;
    }
    out = splitLines(QString::fromUtf8(file.readAll()));
    return ReadStatus::Ok;
}

bool isQuote(QChar c) {
    return c == QLatin1Char('"') || c == QLatin1Char('\'');
}

bool isQuoted(const QString& value) {
    return value.size() >= 2 && isQuote(value.front()) && value.back() == value.front();
}

// Values are trimmed when read, and one pair of enclosing quotes is dropped; a value that would
// change that way is written in double quotes so it reads back exactly as given.
QString storedForm(const QString& value) {
    if (value != value.trimmed() || isQuoted(value)) {
        return QLatin1Char('"') + value + QLatin1Char('"');
    }
    return value;
}

QString readForm(const QString& stored) {
    return isQuoted(stored) ? stored.mid(1, stored.size() - 2) : stored;
}

bool holdsLineBreak(const QString& text) {
    return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
}

bool isWritableName(const QString& name) {
    return !name.trimmed().isEmpty() && !holdsLineBreak(name) && !name.contains(QLatin1Char('[')) &&
           !name.contains(QLatin1Char(']')) && !name.contains(QLatin1Char('='));
}

void setOrAppend(Lines& file, const QString& section, const QString& key, const QString& value) {
    QList<Line>& lines = file.lines;
    const Location where = locate(lines, section, key);
    if (where.key >= 0) {
        const QString existingKey = keyEntry(parsedText(lines, where.key))->key;
        QString& text = lines[where.key].text;
        const bool hadMark = where.key == 0 && text.startsWith(kByteOrderMark);
        text = (hadMark ? QString(kByteOrderMark) : QString()) + existingKey + QLatin1Char('=') +
               value;
        return;
    }
    const Line entry{key + QLatin1Char('=') + value, file.newline};
    if (where.section >= 0) {
        Line& previous = lines[where.lastEntry];
        if (previous.ending.isEmpty()) {
            previous.ending = file.newline;
        }
        lines.insert(where.lastEntry + 1, entry);
        return;
    }
    if (!lines.isEmpty()) {
        if (lines.last().ending.isEmpty()) {
            lines.last().ending = file.newline;
        }
        if (!lines.last().text.trimmed().isEmpty()) {
            lines.append({QString(), file.newline});  // a blank line before the new section
        }
    }
    lines.append({QLatin1Char('[') + section + QLatin1Char(']'), file.newline});
    lines.append(entry);
}

bool replaceFile(const QString& path, const QString& content) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    // The settings hold an FTP password in plain text: nobody but the owner may read them.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (file.write(content.toUtf8()) < 0) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

}  // namespace

ProfileFile::ProfileFile(QString path) : m_path(std::move(path)) {}

bool ProfileFile::exists() const {
    return QFileInfo::exists(m_path);
}

QString ProfileFile::readString(const QString& section, const QString& key,
                                const QString& defaultValue) const {
    return snapshot().readString(section, key, defaultValue);
}

int ProfileFile::readInteger(const QString& section, const QString& key, int defaultValue) const {
    return snapshot().readInteger(section, key, defaultValue);
}

ProfileFile::Snapshot ProfileFile::snapshot() const {
    Snapshot taken;
    QFile file(m_path);
    taken.m_read = file.open(QIODevice::ReadOnly);
    if (taken.m_read) {
        taken.m_content = QString::fromUtf8(file.readAll());
    }
    return taken;
}

QString ProfileFile::Snapshot::readString(const QString& section, const QString& key,
                                          const QString& defaultValue) const {
    if (!m_read) {
        return defaultValue;
    }
    const Lines file = splitLines(m_content);
    const Location where = locate(file.lines, section, key);
    if (where.key < 0) {
        return defaultValue;
    }
    return readForm(where.value).left(kMaxValueLength);
}

int ProfileFile::Snapshot::readInteger(const QString& section, const QString& key,
                                       int defaultValue) const {
    const QString text = readString(section, key, QString());
    // A missing key and an empty value both read as the default.
    return parseInteger(text, defaultValue);
}

bool ProfileFile::writeString(const QString& section, const QString& key, const QString& value) {
    if (!isWritableName(section) || !isWritableName(key) || holdsLineBreak(value)) {
        return false;
    }
    Lines file;
    if (readLines(m_path, file) == ReadStatus::Failed) {
        return false;  // never replace a file whose lines we could not read
    }
    setOrAppend(file, section.trimmed(), key.trimmed(), storedForm(value));
    return replaceFile(m_path, joinLines(file.lines));
}

bool ProfileFile::writeInteger(const QString& section, const QString& key, int value) {
    return writeString(section, key, QString::number(value));
}

int ProfileFile::parseInteger(const QString& text, int defaultValue) {
    const QString value = text.trimmed();
    bool ok = false;
    if (value.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        const QString digits = value.mid(2);
        for (const QChar c : digits) {
            if (!QStringLiteral("0123456789abcdefABCDEF").contains(c)) {
                return defaultValue;
            }
        }
        // Eight hex digits fill the 32 bits, so "0xFFFFFFFF" is -1, as the format always read it.
        const uint number = digits.toUInt(&ok, 16);
        return ok ? static_cast<int>(number) : defaultValue;
    }
    const int number = value.toInt(&ok, 10);
    return ok ? number : defaultValue;
}
