/*
 * Recognises Dropbox and Google Drive share links and builds the address that downloads the file.
 * shareLink() first filters the address through parsedWebAddress(), then tries each service's
 * matcher; both public functions call it and pick the field they need.
 */
#include "songcheck/ShareLinks.h"

#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

namespace {

struct ShareLink {
    QString service;
    QString direct;
};

// Returns an empty QUrl for anything rejected, which shareLink() tests with isEmpty().
QUrl parsedWebAddress(const QString& address) {
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    if (!url.isValid() ||
        (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))) {
        return QUrl();
    }
    // A user name or password before the host is how look-alike links hide the real host.
    if (!url.userInfo().isEmpty()) {
        return QUrl();
    }
    return url;
}

// www.dropbox.com/s/KEY/name and /scl/fi/KEY/name open a preview page unless "dl=1" or "raw=1"
// asks for the file.
std::optional<ShareLink> dropboxLink(const QUrl& url) {
    const QString host = url.host();
    if (host != QLatin1String("www.dropbox.com") && host != QLatin1String("dropbox.com")) {
        return std::nullopt;
    }
    const QString path = url.path();
    // "/s/abc/song.mp3" and "/scl/fi/abc/song.mp3" match; deeper paths or other prefixes do not.
    static const QRegularExpression file(QStringLiteral("^/(s/[^/]+|scl/fi/[^/]+)(/[^/]+)?$"));
    if (!file.match(path).hasMatch()) {
        return std::nullopt;
    }
    QUrlQuery query(url);
    if (query.queryItemValue(QStringLiteral("dl")) == QLatin1String("1") ||
        query.queryItemValue(QStringLiteral("raw")) == QLatin1String("1")) {
        return std::nullopt;
    }
    query.removeAllQueryItems(QStringLiteral("dl"));
    query.addQueryItem(QStringLiteral("dl"), QStringLiteral("1"));
    QUrl direct = url;
    direct.setScheme(QStringLiteral("https"));
    direct.setHost(QStringLiteral("www.dropbox.com"));
    direct.setQuery(query);
    direct.setFragment(QString());
    return ShareLink{QStringLiteral("Dropbox"), direct.toString(QUrl::FullyEncoded)};
}

// drive.google.com/file/d/ID/view (or /edit, /preview, nothing) and /open?id=ID.
std::optional<ShareLink> driveLink(const QUrl& url) {
    if (url.host() != QLatin1String("drive.google.com")) {
        return std::nullopt;
    }
    // The ID must be at least 10 letters, digits, '_' or '-', so only those characters reach the
    // built address.
    static const QRegularExpression idText(QStringLiteral("^[A-Za-z0-9_-]{10,}$"));
    static const QRegularExpression filePath(
        QStringLiteral("^/file/d/([^/]+)(/(view|edit|preview)?)?$"));
    QString id;
    if (const QRegularExpressionMatch match = filePath.match(url.path()); match.hasMatch()) {
        id = match.captured(1);
    } else if (url.path() == QLatin1String("/open")) {
        id = QUrlQuery(url).queryItemValue(QStringLiteral("id"));
    }
    if (!idText.match(id).hasMatch()) {
        return std::nullopt;
    }
    return ShareLink{QStringLiteral("Google Drive"),
                     QStringLiteral("https://drive.google.com/uc?export=download&id=") + id};
}

std::optional<ShareLink> shareLink(const QString& address) {
    const QUrl url = parsedWebAddress(address);
    if (url.isEmpty()) {
        return std::nullopt;
    }
    if (auto link = dropboxLink(url)) {
        return link;
    }
    return driveLink(url);
}

}  // namespace

std::optional<QString> DirectDownloadAddress(const QString& address) {
    if (const auto link = shareLink(address)) {
        return link->direct;
    }
    return std::nullopt;
}

QString ShareLinkService(const QString& address) {
    const auto link = shareLink(address);
    return link ? link->service : QString();
}
