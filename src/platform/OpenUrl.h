#pragma once

#include <QString>
#include <QUrl>

// The address OpenUrl hands on: a web address as it stands ("www.x.org" becomes http), a local
// path as a file URL. Empty (invalid) when the text is blank.
QUrl UrlForOpening(const QString& text);

// Opens a web address or a file with the desktop's default handler. Text that is empty after
// trimming blanks does nothing. Returns whether a handler accepted it; callers may ignore it.
bool OpenUrl(const QString& text);
