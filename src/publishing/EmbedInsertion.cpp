#include "publishing/EmbedInsertion.h"

#include <QFile>

#include "platform/XmlFile.h"
#include "publishing/EmbedCode.h"

namespace EmbedInsertion {

QStringList PageLines(const QByteArray& bytes) {
    return EmbedCode::TemplateLines(bytes);
}

std::optional<QStringList> ReadPage(const QString& path) {
    return EmbedCode::ReadTemplate(path);
}

bool ContainsSymbol(const QStringList& lines, const QString& symbol) {
    if (symbol.isEmpty()) {
        return false;
    }
    for (const QString& line : lines) {
        if (line.contains(symbol, Qt::CaseInsensitive)) {
            return true;
        }
    }
    return false;
}

SplitPage Split(const QStringList& lines, const QString& symbol) {
    SplitPage page;
    for (const QString& line : lines) {
        if (page.found) {
            page.lower << line;
            continue;
        }
        const qsizetype at = symbol.isEmpty() ? -1 : line.indexOf(symbol, 0, Qt::CaseInsensitive);
        if (at < 0) {
            page.upper << line;
            continue;
        }
        page.found = true;
        page.upper << line.left(at);
        page.lower << line.mid(at + symbol.size());
    }
    return page;
}

std::optional<QStringList> EmbedLines(const PublishResult& result) {
    std::optional<QStringList> lines = EmbedCode::ReadTemplate(result.embedTemplatePath);
    if (lines) {
        for (QString& line : *lines) {
            line = EmbedCode::FillLine(line, result, QString());
        }
    }
    return lines;
}

QByteArray PageBytes(const SplitPage& page, const QStringList& embed) {
    QString text;
    for (const QStringList* part : {&page.upper, &embed, &page.lower}) {
        for (const QString& line : *part) {
            text += line + QStringLiteral("\r\n");
        }
    }
    return text.toUtf8();
}

QString PageName(const QString& path) {
    qsizetype cut = -1;
    for (const QChar separator : {u'/', u'\\', u':'}) {
        cut = std::max(cut, path.lastIndexOf(separator));
    }
    return path.mid(cut + 1);
}

QString PageExtension(const QString& name) {
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot);
}

bool CanPreview(const QString& extension) {
    const QString lower = extension.toLower();
    return lower == QStringLiteral(".htm") || lower == QStringLiteral(".html");
}

Result WritePage(const QString& publishFolder, const QString& pageName, const QByteArray& bytes) {
    if (publishFolder.isEmpty() || pageName.isEmpty()) {
        return Result::failure(QStringLiteral("There is no publish folder to write the page to."));
    }
    const QString path = WithTrailingSeparator(publishFolder) + pageName;
    const Result written = writeFileAtomically(path, bytes);
    if (!written) {
        return Result::failure(QStringLiteral("Cannot write %1: %2").arg(path, written.message()));
    }
    return written;
}

}  // namespace EmbedInsertion
