#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

#include "platform/Result.h"
#include "publishing/PublishPipeline.h"

// Putting the embed code into one of the user's own pages at the embed symbol they pasted in.
namespace EmbedInsertion {

// Decodes a page into lines. A byte-order mark (UTF-8, UTF-16 little or big endian) decides the
// encoding; without one the page is read as UTF-8 when it is valid UTF-8 and byte for byte as
// Latin-1 otherwise, so that no text of the page is lost. Lines end at CR LF, LF or CR; a line
// break at the very end does not start another line.
QStringList PageLines(const QByteArray& bytes);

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
};
SplitPage Split(const QStringList& lines, const QString& symbol);

// The embed code lines for the wizard: the template's lines with width, height and the base
// folder filled in (no address prefix). Nothing when the template cannot be read.
std::optional<QStringList> EmbedLines(const PublishResult& result);

// The finished page: upper part, embed code and lower part, every line ending in CR LF, encoded
// as UTF-8 without a byte-order mark.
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
