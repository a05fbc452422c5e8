#include "platform/FtpListing.h"

#include <QRegularExpression>

namespace {

bool isSelfOrParent(const QString& name) {
    return name == QLatin1String(".") || name == QLatin1String("..");
}

// The value of the "type" fact of an MLSD line, lower-cased; empty when the line has none.
QString mlsdType(QStringView facts) {
    for (QStringView fact : facts.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype equals = fact.indexOf(QLatin1Char('='));
        if (equals > 0 &&
            fact.left(equals).compare(QLatin1String("type"), Qt::CaseInsensitive) == 0) {
            return fact.mid(equals + 1).toString().toLower();
        }
    }
    return {};
}

}  // namespace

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
        const QString type = mlsdType(QStringView(line).left(blank));
        const QString name = line.mid(blank + 1);
        if (type == QLatin1String("cdir") || type == QLatin1String("pdir") || name.isEmpty() ||
            isSelfOrParent(name)) {
            continue;
        }
        entries.append({name, type == QLatin1String("dir")});
    }
    return entries;
}

QList<FtpEntry> ParseUnixListing(const QByteArray& listing) {
    // Kind letter and permissions, then anything (links, owner, group, size) up to the date
    // "Mon dd hh:mm" or "Mon dd  yyyy", one blank, and the name. Matching the date instead of
    // counting columns also reads servers that leave out the group column.
    static const QRegularExpression line(
        QStringLiteral(
            "^([-dlbcps])\\S*\\s+.*?\\s(?:jan|feb|mar|apr|may|jun|jul|aug|sep|oct|nov|dec)"
            "\\s+\\d{1,2}\\s+(?:\\d{1,2}:\\d{2}|\\d{4}) (.+)$"),
        QRegularExpression::CaseInsensitiveOption);
    QList<FtpEntry> entries;
    for (const QString& text : FtpListingLines(listing)) {
        const QRegularExpressionMatch match = line.match(text);
        if (!match.hasMatch()) {
            continue;
        }
        const QChar kind = match.captured(1).at(0);
        QString name = match.captured(2);
        if (kind == QLatin1Char('l')) {
            const qsizetype arrow = name.indexOf(QLatin1String(" -> "));
            if (arrow > 0) {
                name.truncate(arrow);
            }
        }
        if (isSelfOrParent(name)) {
            continue;
        }
        entries.append({name, kind == QLatin1Char('d')});
    }
    return entries;
}
