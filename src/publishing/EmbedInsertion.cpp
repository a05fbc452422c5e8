/*
 * Reads one of the user's pages, finds the embed symbol and writes the page back with the embed
 * code in its place, in the encoding it had. DecodePage keeps the encoding beside the lines, and
 * Split carries it on. PageBytes joins the upper part, the embed lines from EmbedLines and the
 * lower part, and encodes them as read. WritePage then stores the bytes in the publish folder.
 */
#include "publishing/EmbedInsertion.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>

#include "platform/AtomicWrite.h"
#include "publishing/EmbedCode.h"

namespace EmbedInsertion {

namespace {

// The HTML standard looks for the character set in the first 1024 bytes.
constexpr qsizetype kDeclarationWindow = 1024;

bool declaresLatin1(const QByteArray& bytes) {
    static const QRegularExpression kCharset(
        QStringLiteral("charset\\s*=\\s*[\"']?\\s*(iso-?8859-1|latin-?1|l1|windows-1252|cp1252|"
                       "iso_8859-1|us-ascii|ascii)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    // Latin-1 turns each byte into one character, so the search works on bytes that are not UTF-8;
    // a head holding charset="ISO-8859-1" matches in any letter case.
    return kCharset.match(QString::fromLatin1(bytes.left(kDeclarationWindow))).hasMatch();
}

bool validUtf8(const QByteArray& bytes) {
    // Stateless makes a sequence cut off at the end count as an error too.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    [[maybe_unused]] const QString text = utf8(bytes);
    return !utf8.hasError();
}

}  // namespace

PageEncoding DetectPageEncoding(const QByteArray& bytes) {
    if (const auto marked = QStringConverter::encodingForData(bytes)) {
        return {*marked, true};
    }
    // A declared character set wins over the bytes: an all-ASCII page that declares us-ascii is
    // also treated as Latin-1.
    if (declaresLatin1(bytes) || !validUtf8(bytes)) {
        return {QStringConverter::Latin1, false};
    }
    return {QStringConverter::Utf8, false};
}

PageText DecodePage(const QByteArray& bytes) {
    const PageEncoding encoding = DetectPageEncoding(bytes);
    // With a byte-order mark, the default flags leave it out of the first line; PageBytes writes
    // it back from the flag.
    QStringDecoder decoder(encoding.encoding, encoding.byteOrderMark
                                                  ? QStringConverter::Flag::Default
                                                  : QStringConverter::Flag::Stateless);
    return {EmbedCode::SplitLines(decoder(bytes)), encoding};
}

QStringList PageLines(const QByteArray& bytes) {
    return DecodePage(bytes).lines;
}

std::optional<PageText> ReadPageText(const QString& path) {
    if (const std::optional<QByteArray> bytes = EmbedCode::ReadFileBytes(path)) {
        return DecodePage(*bytes);
    }
    return std::nullopt;
}

std::optional<QStringList> ReadPage(const QString& path) {
    if (std::optional<PageText> page = ReadPageText(path)) {
        return page->lines;
    }
    return std::nullopt;
}

bool ContainsSymbol(const QStringList& lines, const QString& symbol) {
    // An empty symbol would be found in every line, so it counts as absent instead.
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
        // Example: line "ab<!--X-->cd" with symbol "<!--x-->" is found at 2, so the upper part
        // gets "ab" and the lower part "cd".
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

SplitPage Split(const PageText& page, const QString& symbol) {
    SplitPage split = Split(page.lines, symbol);
    split.encoding = page.encoding;
    return split;
}

std::optional<QStringList> EmbedLines(const PublishResult& result) {
    std::optional<QStringList> lines = EmbedCode::ReadTemplate(result.embedTemplatePath);
    if (lines) {
        for (QString& line : *lines) {
            // An empty prefix leaves the base folder relative.
            line = EmbedCode::FillLine(line, result, QString());
        }
    }
    return lines;
}

QByteArray PageBytes(const SplitPage& page, const QStringList& embed) {
    QString text;
    for (const QStringList* part : {&page.upper, &embed, &page.lower}) {
        for (const QString& line : *part) {
            // CR LF ends every line, the last included, whatever line ends the page had.
            text += line + QStringLiteral("\r\n");
        }
    }
    QStringEncoder encoder(page.encoding.encoding, page.encoding.byteOrderMark
                                                       ? QStringConverter::Flag::WriteBom
                                                       : QStringConverter::Flag::Default);
    return encoder(text);
}

QString PageName(const QString& path) {
    qsizetype cut = -1;
    for (const QChar separator : {u'/', u'\\', u':'}) {
        // Each lastIndexOf gives -1 when absent; for C:\site\index.html the cut falls after the
        // last backslash, giving "index.html".
        cut = std::max(cut, path.lastIndexOf(separator));
    }
    return path.mid(cut + 1);
}

QString PageExtension(const QString& name) {
    const qsizetype dot = name.lastIndexOf(u'.');
    // "song.tar.gz" gives ".gz"; "README" gives an empty string.
    return dot < 0 ? QString() : name.mid(dot);
}

bool CanPreview(const QString& extension) {
    const QString lower = extension.toLower();
    return lower == QStringLiteral(".htm") || lower == QStringLiteral(".html");
}

Result WritePage(const QString& publishFolder, const QString& pageName, const QByteArray& bytes) {
    // Both names are required before any path is built.
    if (publishFolder.isEmpty() || pageName.isEmpty()) {
        return Result::failure(QStringLiteral("There is no publish folder to write the page to."));
    }
    const QString path = WithTrailingSeparator(publishFolder) + pageName;
    const Result written = writeFileAtomically(path, bytes);
    if (!written) {
        // The message names the full path ahead of the writer's own reason.
        return Result::failure(QStringLiteral("Cannot write %1: %2").arg(path, written.message()));
    }
    return written;
}

}  // namespace EmbedInsertion
