#include "platform/FtpListing.h"

#include <QRegularExpression>

namespace {

constexpr qsizetype kMaxNameBytes = 255;

// A Unix server's "total 12" line before the entries.
bool isTotalLine(const QString& line) {
    static const QRegularExpression total(QStringLiteral("^total\\s+\\d+\\s*$"),
                                          QRegularExpression::CaseInsensitiveOption);
    return total.match(line).hasMatch();
}

// The value of a fact ("type", "size") of an MLSD line, lower-cased; empty when the line has
// none.
QString mlsdFact(QStringView facts, QLatin1String wanted) {
    for (QStringView fact : facts.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype equals = fact.indexOf(QLatin1Char('='));
        if (equals > 0 && fact.left(equals).compare(wanted, Qt::CaseInsensitive) == 0) {
            return fact.mid(equals + 1).toString().toLower();
        }
    }
    return {};
}

// A size as a listing writes it ("1234", "1,234" or "1.234" in some Windows styles); -1 when
// it is none.
qint64 listedSize(QString text) {
    text.remove(QLatin1Char(',')).remove(QLatin1Char('.'));
    bool ok = false;
    const qint64 size = text.toLongLong(&ok);
    return ok && size >= 0 ? size : -1;
}

}  // namespace

bool IsUsableEntryName(const QString& name) {
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") ||
        name.toUtf8().size() > kMaxNameBytes) {
        return false;
    }
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20 ||
            c.unicode() == 0x7f) {
            return false;
        }
    }
    return true;
}

QStringList FtpListingLines(const QByteArray& listing) {
    QStringList lines;
    for (const QByteArray& raw : listing.split('\n')) {
        QByteArray line = raw;
        if (line.endsWith('\r')) {
            line.chop(1);
        }
        if (!line.isEmpty()) {
            lines.append(QString::fromUtf8(line));
        }
    }
    return lines;
}

QList<FtpEntry> ParseMlsdListing(const QByteArray& listing) {
    QList<FtpEntry> entries;
    for (const QString& line : FtpListingLines(listing)) {
        // The facts end at the first blank; the name is everything after it, blanks included.
        const qsizetype blank = line.indexOf(QLatin1Char(' '));
        if (blank < 0) {
            continue;
        }
        const QStringView facts = QStringView(line).left(blank);
        const QString type = mlsdFact(facts, QLatin1String("type"));
        const QString name = line.mid(blank + 1);
        if (type == QLatin1String("cdir") || type == QLatin1String("pdir") ||
            !IsUsableEntryName(name)) {
            continue;
        }
        const bool folder = type == QLatin1String("dir");
        entries.append(
            {name, folder, folder ? -1 : listedSize(mlsdFact(facts, QLatin1String("size")))});
    }
    return entries;
}

QList<FtpEntry> ParseUnixListing(const QByteArray& listing) {
    // Kind letter and permissions, then anything (links, owner, group, size) up to the date
    // "Mon dd hh:mm" or "Mon dd  yyyy", one blank, and the name. Matching the date instead of
    // counting columns also reads servers that leave out the group column.
    static const QRegularExpression line(
        QStringLiteral("^([-dlbcps])\\S*\\s+.*?\\s(?:(\\d+)\\s+)?"
                       "(?:jan|feb|mar|apr|may|jun|jul|aug|sep|oct|nov|dec)"
                       "\\s+\\d{1,2}\\s+(?:\\d{1,2}:\\d{2}|\\d{4}) (.+)$"),
        QRegularExpression::CaseInsensitiveOption);
    QList<FtpEntry> entries;
    for (const QString& text : FtpListingLines(listing)) {
        const QRegularExpressionMatch match = line.match(text);
        if (!match.hasMatch()) {
            continue;
        }
        const QChar kind = match.captured(1).at(0);
        QString name = match.captured(3);
        if (kind == QLatin1Char('l')) {
            const qsizetype arrow = name.indexOf(QLatin1String(" -> "));
            if (arrow > 0) {
                name.truncate(arrow);
            }
        }
        if (IsUsableEntryName(name)) {
            const bool file = kind == QLatin1Char('-');
            entries.append({name, kind == QLatin1Char('d'),
                            file && match.hasCaptured(2) ? listedSize(match.captured(2)) : -1});
        }
    }
    return entries;
}

QList<FtpEntry> ParseWindowsListing(const QByteArray& listing) {
    // Date, time (12- or 24-hour), "<DIR>" or the size, then the name after the blanks.
    static const QRegularExpression line(
        QStringLiteral("^\\d{1,2}-\\d{1,2}-\\d{2,4}\\s+\\d{1,2}:\\d{2}(?:\\s?[ap]m)?\\s+"
                       "(<dir>|\\d[\\d,.]*)\\s+(.+)$"),
        QRegularExpression::CaseInsensitiveOption);
    QList<FtpEntry> entries;
    for (const QString& text : FtpListingLines(listing)) {
        const QRegularExpressionMatch match = line.match(text);
        const QString name = match.captured(2).trimmed();
        if (match.hasMatch() && IsUsableEntryName(name)) {
            const bool folder =
                match.captured(1).compare(QLatin1String("<DIR>"), Qt::CaseInsensitive) == 0;
            entries.append({name, folder, folder ? -1 : listedSize(match.captured(1))});
        }
    }
    return entries;
}

QList<FtpEntry> ParseDetailedListing(const QByteArray& listing) {
    const QStringList lines = FtpListingLines(listing);
    qsizetype first = 0;
    while (first < lines.size() && isTotalLine(lines.at(first))) {
        ++first;
    }
    if (first == lines.size()) {
        return {};
    }
    const QString start = lines.at(first).left(10);
    const bool unixStyle = start.contains(QLatin1Char('r')) || start.contains(QLatin1Char('w')) ||
                           start.contains(QLatin1Char('x'));
    return unixStyle ? ParseUnixListing(listing) : ParseWindowsListing(listing);
}
