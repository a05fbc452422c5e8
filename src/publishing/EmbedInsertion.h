#pragma once

#include <QByteArray>
#include <QString>
#include <QStringConverter>
#include <QStringList>

#include <optional>

#include "platform/Result.h"
#include "publishing/PublishPipeline.h"

// Putting the embed code into one of the user's own pages at the embed symbol they pasted in.
namespace EmbedInsertion {

// How a page's bytes are text, so the finished page is written back the way it was read.
struct PageEncoding {
    QStringConverter::Encoding encoding = QStringConverter::Utf8;
    bool byteOrderMark = false;

    friend bool operator==(const PageEncoding&, const PageEncoding&) = default;
};

// A byte-order mark (UTF-8, UTF-16 or UTF-32) decides; without one a page that declares a
// Latin-1 or Windows-1252 character set in its first kilobyte, or is not valid UTF-8, is read
// byte for byte as Latin-1 (nothing lost, every byte written back as it was); otherwise UTF-8.
PageEncoding DetectPageEncoding(const QByteArray& bytes);

// A page as lines, with the encoding it was read in.
struct PageText {
    QStringList lines;
    PageEncoding encoding;
};
PageText DecodePage(const QByteArray& bytes);

// Decodes a page into lines (see DetectPageEncoding). Lines end at CR LF, LF or CR; a line
// break at the very end does not start another line.
QStringList PageLines(const QByteArray& bytes);

// The page file as text; nothing when the file cannot be read.
std::optional<PageText> ReadPageText(const QString& path);
// The page file's lines; nothing when the file cannot be read.
std::optional<QStringList> ReadPage(const QString& path);

// True when some line holds the symbol, compared without regard to letter case.
bool ContainsSymbol(const QStringList& lines, const QString& symbol);

// A page cut at its first embed symbol. On the symbol's line the text before it ends the upper
// part and the text after it starts the lower part, each as a line of its own even when empty.
// Only the first symbol is replaced: later lines, symbols included, stay as they are.
struct SplitPage {
    bool found = false;
    QStringList upper;
    QStringList lower;
    PageEncoding encoding;  // of the page it was cut from
};
SplitPage Split(const QStringList& lines, const QString& symbol);
SplitPage Split(const PageText& page, const QString& symbol);

// The embed code lines for the wizard: the template's lines with width, height and the base
// folder filled in (no address prefix). Nothing when the template cannot be read.
std::optional<QStringList> EmbedLines(const PublishResult& result);

// The finished page: upper part, embed code and lower part, every line ending in CR LF, encoded
// as the page was (UTF-8 without a byte-order mark for a page that was UTF-8 without one).
QByteArray PageBytes(const SplitPage& page, const QStringList& embed);

// The file name of a path: the text after its last '/', '\' or ':'.
QString PageName(const QString& path);

// The extension from the last '.' of a file name, dot included; empty when there is none.
QString PageExtension(const QString& name);

// Only HTML pages can be previewed in the browser.
bool CanPreview(const QString& extension);

// Writes the finished page into the publish folder under `pageName`, replacing a file of that
// name atomically: on failure an earlier file stays as it was.
Result WritePage(const QString& publishFolder, const QString& pageName, const QByteArray& bytes);

}  // namespace EmbedInsertion
