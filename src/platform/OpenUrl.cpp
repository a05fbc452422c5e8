/*
 * Turns typed text into an address: absolute or existing paths become file URLs, text with a real
 * scheme stays, and Qt guesses the rest.
 */
#include "platform/OpenUrl.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>

QUrl UrlForOpening(const QString& text) {
    const QString target = text.trimmed();
    if (target.isEmpty()) {
        return {};
    }
    if (QDir::isAbsolutePath(target) || QFileInfo::exists(target)) {
        return QUrl::fromLocalFile(QFileInfo(target).absoluteFilePath());
    }
    const QUrl url(target, QUrl::TolerantMode);
    // A one-letter scheme, such as a drive letter, is not taken as a scheme.
    if (url.isValid() && url.scheme().size() > 1) {
        return url;
    }
    return QUrl::fromUserInput(target);
}

bool OpenUrl(const QString& text) {
    const QUrl url = UrlForOpening(text);
    return url.isValid() && QDesktopServices::openUrl(url);
}
