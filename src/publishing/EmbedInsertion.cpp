#include "publishing/EmbedInsertion.h"

#include <QFile>
#include <QStringDecoder>

#include "platform/XmlFile.h"
#include "publishing/EmbedCode.h"

namespace EmbedInsertion {

namespace {

QString DecodePage(const QByteArray& bytes) {
    const std::optional<QStringConverter::Encoding> bom = QStringConverter::encodingForData(bytes);
    if (bom) {
        QStringDecoder decoder(*bom);
        return decoder(bytes);
    }
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = utf8(bytes);
    if (!utf8.hasError()) {
        return text;
    }
    // Not UTF-8: an 8-bit page in some code page. Latin-1 keeps every byte, so writing it back
    // loses nothing of the user's text.
    return QString::fromLatin1(bytes);
}

QStringList SplitLines(const QString& text) {
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n') {
            continue;
        }
        lines << text.mid(start, i - start);
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n') {
            ++i;
        }
        start = i + 1;
    }
    if (start < text.size()) {
        lines << text.mid(start);
    }
    return lines;
}

}  // namespace

QStringList PageLines(const QByteArray& bytes) {
    return SplitLines(DecodePage(bytes));
}

std::optional<QStringList> ReadPage(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    return PageLines(file.readAll());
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
