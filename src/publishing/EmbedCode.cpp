/*
 * Reads the embed template, cuts it into lines and fills in the player's width, height and
 * base-folder address. ReadTemplate goes from ReadFileBytes through decoding to SplitLines. Build
 * then runs FillLine on each line and joins the results.
 */
#include "publishing/EmbedCode.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>

#include "publishing/PageFilling.h"

namespace EmbedCode {

namespace {

// The text of template or page bytes: decoded by their byte-order mark; without one as UTF-8,
// and bytes that are not UTF-8 as Latin-1, which keeps every byte of an 8-bit page.
QString decodedText(const QByteArray& bytes) {
    // encodingForData recognises a byte-order mark here, and the decoder's default flags leave
    // that mark out of the text.
    if (const auto marked = QStringConverter::encodingForData(bytes)) {
        QStringDecoder decoder(*marked);
        return decoder(bytes);
    }
    // Stateless makes an unfinished sequence at the end an error too, so a file cut short in
    // mid-character falls back to Latin-1.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = utf8(bytes);
    return utf8.hasError() ? QString::fromLatin1(bytes) : text;
}

}  // namespace

QStringList TemplateLines(const QByteArray& bytes) {
    return SplitLines(decodedText(bytes));
}

QStringList SplitLines(const QString& text) {
    // Splitting empty text would give one empty line instead of none.
    if (text.isEmpty()) {
        return {};
    }
    // "\r\n" is tried first, so CR LF counts as one break, not two.
    static const QRegularExpression kLineBreak(QStringLiteral("\r\n|\n|\r"));
    QStringList lines = text.split(kLineBreak);
    // Text "a", LF, "b", LF splits into "a", "b" and ""; only that last empty entry is removed.
    if (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r'))) {
        lines.removeLast();
    }
    return lines;
}

std::optional<QByteArray> ReadFileBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    QByteArray bytes = file.readAll();
    // readAll itself gives no sign of a partial read, so the file's error state is checked
    // afterwards.
    if (file.error() != QFile::NoError) {
        return std::nullopt;
    }
    return bytes;
}

std::optional<QStringList> ReadTemplate(const QString& path) {
    if (const std::optional<QByteArray> bytes = ReadFileBytes(path)) {
        return TemplateLines(*bytes);
    }
    return std::nullopt;
}

QString AddressPrefix(const QString& address) {
    const QString trimmed = address.trimmed();
    return trimmed.endsWith(QLatin1Char('/')) ? trimmed : trimmed + QLatin1Char('/');
}

QString FillLine(QString line, const PublishResult& result, const QString& addressPrefix) {
    line.replace(QLatin1String(PagePlaceholders::kWidth), result.width);
    line.replace(QLatin1String(PagePlaceholders::kHeight), result.height);
    line.replace(QLatin1String(PagePlaceholders::kBaseFolder), addressPrefix + result.baseFolder);
    return line;
}

QString Build(const QStringList& lines, const PublishResult& result, const QString& addressPrefix) {
    QStringList filled;
    filled.reserve(lines.size());
    for (const QString& line : lines) {
        filled.append(FillLine(line, result, addressPrefix));
    }
    // Joining puts no line feed after the last line.
    return filled.join(QLatin1Char('\n'));
}

}  // namespace EmbedCode
