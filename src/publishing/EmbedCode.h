#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

#include "publishing/PublishPipeline.h"

// The embed code: the embed template's lines with the player size and the address of the
// player files filled in, for pasting into the user's own pages.
namespace EmbedCode {

// Decodes template (or page) bytes into lines. A byte-order mark decides the encoding; without
// one the text is UTF-8, and bytes that are not UTF-8 are read as Latin-1 so none is lost.
// Lines end at CR LF, LF or CR; a line break at the very end does not start another line.
QStringList TemplateLines(const QByteArray& bytes);

// Text cut into lines at CR LF, LF or CR; a line break at the very end starts no other line.
QStringList SplitLines(const QString& text);

// A whole file's bytes; nothing when it cannot be read.
std::optional<QByteArray> ReadFileBytes(const QString& path);

// The template file's lines; nothing when the file cannot be read.
std::optional<QStringList> ReadTemplate(const QString& path);

// The text put before the base folder when full paths are wanted: the address without
// surrounding blanks, ending in exactly the "/" it needs ("" gives "/").
QString AddressPrefix(const QString& address);

// One line with every width, height and base-folder placeholder replaced (case-sensitive);
// the base folder becomes `addressPrefix` + the result's base folder.
QString FillLine(QString line, const PublishResult& result, const QString& addressPrefix);

// Every line filled, joined by line feeds.
QString Build(const QStringList& lines, const PublishResult& result, const QString& addressPrefix);

}  // namespace EmbedCode
