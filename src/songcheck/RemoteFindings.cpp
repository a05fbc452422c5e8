/*
 * Turns the result of probing a web address into findings for a song or picture field, and also
 * flags share links and http addresses on an https site. RemoteMediaFindings starts with the
 * mixed-content finding. It then puts in front the first blocking problem (a probe failure, a
 * status other than 200 or 206, a web page or an empty file) and stops. Otherwise it adds the
 * song's type and range warnings or the picture's type warning. Only when nothing at all was found
 * does it report Fine with the details. A failure is an Error for a song and a Warning for a
 * picture.
 */
#include "songcheck/RemoteFindings.h"

#include <QUrl>

#include "songcheck/ShareLinks.h"

namespace {

// What a failure means for a song and for a picture.
QString outcomeText(const CheckedMedia& media) {
    return media.isSongFile() ? QStringLiteral("the song will not play.")
                              : QStringLiteral("the player shows no picture.");
}

FindingLevel failureLevel(const CheckedMedia& media) {
    return media.isSongFile() ? FindingLevel::Error : FindingLevel::Warning;
}

// Example: "The server sends an empty file: the song will not play."
SongFinding failed(const CheckedMedia& media, const QString& what) {
    return SongFinding{
        media, failureLevel(media), what + QStringLiteral(": ") + outcomeText(media), {}};
}

QString failureText(const ProbeOutcome& outcome) {
    using Failure = ProbeOutcome::Failure;
    // Other and None have no text of their own and fall through to the general message after the
    // switch.
    switch (outcome.failure) {
        case Failure::Unreachable:
            return QStringLiteral("The server cannot be reached (%1)").arg(outcome.detail);
        case Failure::TimedOut:
            return QStringLiteral("The server did not answer in time (%1)").arg(outcome.detail);
        case Failure::RedirectLoop:
            return QStringLiteral("The address redirects in a loop and never reaches a file");
        case Failure::TooManyRedirects:
            return QStringLiteral("The address redirects more than %1 times").arg(outcome.detail);
        case Failure::BadRedirect:
            return QStringLiteral("The address redirects to %1, which browsers do not follow")
                .arg(outcome.detail);
        case Failure::Untrusted:
            return QStringLiteral("The server's certificate is not trusted (%1)")
                .arg(outcome.detail);
        case Failure::Other:
        case Failure::None:
            break;
    }
    return QStringLiteral("The address cannot be read (%1)").arg(outcome.detail);
}

// Example: 403 reads as access denied, 302 as a redirect without a target, and 204 or 0 as "sends
// no file".
QString statusText(int status) {
    if (status == 404 || status == 410) {
        return QStringLiteral("The server answers %1 (not found) for this address").arg(status);
    }
    if (status == 401 || status == 403) {
        return QStringLiteral("The server answers %1 (access denied) for this address").arg(status);
    }
    if (status >= 500) {
        return QStringLiteral("The server answers %1 (a server error) for this address")
            .arg(status);
    }
    if (status >= 300 && status < 400) {
        return QStringLiteral("The server answers %1 without saying where the file is").arg(status);
    }
    return QStringLiteral("The server answers %1 and sends no file").arg(status);
}

// A body that starts with '<' after trimming counts as a page whatever the content type claims.
bool looksLikeWebPage(const ProbeOutcome& outcome) {
    return outcome.contentType == QLatin1String("text/html") ||
           outcome.contentType == QLatin1String("application/xhtml+xml") ||
           outcome.head.trimmed().startsWith('<');
}

// An exact, case-sensitive match: a type with parameters, such as "audio/mpeg; x=1", does not
// match.
bool isMp3Type(const QString& type) {
    for (const char* name : {"audio/mpeg", "audio/mp3", "audio/mpeg3", "audio/x-mpeg",
                             "audio/x-mp3", "audio/x-mpeg-3"}) {
        if (type == QLatin1String(name)) {
            return true;
        }
    }
    return false;
}

// Two independent checks, type then range, so a song can get up to two warnings.
QList<SongFinding> songAnswerFindings(const CheckedMedia& media, const ProbeOutcome& outcome) {
    QList<SongFinding> findings;
    const QString type =
        outcome.contentType.isEmpty() ? QStringLiteral("no type") : outcome.contentType;
    // Another audio type gets the milder warning. A type that is not audio, including an empty one
    // shown as "no type", gets the stronger one.
    if (outcome.contentType.startsWith(QLatin1String("audio/")) &&
        !isMp3Type(outcome.contentType)) {
        findings << SongFinding{media,
                                FindingLevel::Warning,
                                QStringLiteral("The server calls the song \"%1\", not "
                                               "\"audio/mpeg\": some browsers may not play it.")
                                    .arg(type),
                                {}};
    } else if (!isMp3Type(outcome.contentType)) {
        findings << SongFinding{media,
                                FindingLevel::Warning,
                                QStringLiteral("The server sends the song as \"%1\", not as "
                                               "\"audio/mpeg\": Safari and some other browsers "
                                               "refuse to play it. Ask your host to serve .mp3 "
                                               "files as audio/mpeg.")
                                    .arg(type),
                                {}};
    }
    // Any range answer other than Ignored or Broken adds nothing.
    if (outcome.range == ProbeOutcome::Range::Ignored) {
        findings << SongFinding{media,
                                FindingLevel::Warning,
                                QStringLiteral("The server ignores range requests: seeking will "
                                               "not work, and Safari may not play the song at "
                                               "all."),
                                {}};
    } else if (outcome.range == ProbeOutcome::Range::Broken) {
        findings << SongFinding{media,
                                FindingLevel::Warning,
                                QStringLiteral("The server answers range requests with a wrong "
                                               "Content-Range (\"%1\"): seeking may fail.")
                                    .arg(outcome.contentRange),
                                {}};
    }
    return findings;
}

// Example: a song with type audio/mpeg, size 5000 and 2 redirects gives "Fine: audio/mpeg, 5000
// bytes, seeking works. Reached through 2 redirects at" the final address. A negative size leaves
// the byte count out.
QString fineText(const CheckedMedia& media, const ProbeOutcome& outcome) {
    QStringList parts{outcome.contentType};
    if (outcome.size >= 0) {
        parts << QStringLiteral("%1 bytes").arg(outcome.size);
    }
    if (media.isSongFile()) {
        parts << QStringLiteral("seeking works");
    }
    QString text = QStringLiteral("Fine: ") + parts.join(QStringLiteral(", ")) + QLatin1Char('.');
    if (outcome.redirects > 0) {
        text += QStringLiteral(" Reached through %1 redirects at %2.")
                    .arg(outcome.redirects)
                    .arg(outcome.finalAddress);
    }
    return text;
}

}  // namespace

// No finding unless DirectDownloadAddress recognises the value. The fix offers the direct address
// it returns.
QList<SongFinding> ShareLinkFindings(const CheckedMedia& media) {
    const std::optional<QString> direct = DirectDownloadAddress(media.value);
    if (!direct) {
        return {};
    }
    return {SongFinding{
        media, failureLevel(media),
        QStringLiteral("This is a %1 share link: it opens a web page, not the file, so %2")
            .arg(ShareLinkService(media.value), outcomeText(media)),
        SongFix{*direct, QStringLiteral("Use Direct Link")}}};
}

QList<SongFinding> MixedContentFindings(const CheckedMedia& media, const QString& siteAddress) {
    const QUrl site(siteAddress.trimmed());
    const QString address = media.value.trimmed();
    // A site address without a scheme never matches, so it gives no finding.
    if (site.scheme().toLower() != QLatin1String("https") ||
        !address.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)) {
        return {};
    }
    return {SongFinding{
        media, FindingLevel::Warning,
        QStringLiteral("The address starts with http: while the site is on "
                       "https:, so browsers block it on the page."),
        SongFix{QStringLiteral("https://") + address.mid(7), QStringLiteral("Use https")}}};
}

QList<SongFinding> RemoteMediaFindings(const CheckedMedia& media, const ProbeOutcome& outcome,
                                       const QString& siteAddress) {
    QList<SongFinding> findings = MixedContentFindings(media, siteAddress);
    if (outcome.failure != ProbeOutcome::Failure::None) {
        // The failure is put in front, and the mixed-content warning stays behind it.
        findings.prepend(failed(media, failureText(outcome)));
        return findings;
    }
    // 206 is accepted as well, as a partial answer to a range request.
    if (outcome.status != 200 && outcome.status != 206) {
        findings.prepend(failed(media, statusText(outcome.status)));
        return findings;
    }
    if (looksLikeWebPage(outcome)) {
        findings.prepend(failed(media, QStringLiteral("The address leads to a web page, not to "
                                                      "a file")));
        return findings;
    }
    // Only a size of exactly 0 fails. A negative size passes.
    if (outcome.size == 0) {
        findings.prepend(failed(media, QStringLiteral("The server sends an empty file")));
        return findings;
    }
    if (media.isSongFile()) {
        // The song's warnings go before the mixed-content warning.
        findings = songAnswerFindings(media, outcome) + findings;
    } else if (!outcome.contentType.startsWith(QLatin1String("image/"))) {
        findings.prepend(SongFinding{
            media,
            FindingLevel::Warning,
            QStringLiteral("The server sends the picture as \"%1\", not as an image: the player "
                           "may show no picture.")
                .arg(outcome.contentType.isEmpty() ? QStringLiteral("no type")
                                                   : outcome.contentType),
            {}});
    }
    // Fine is reported only when no finding at all was made, not even the mixed-content warning.
    // That is why "seeking works" appears only when range requests raised nothing.
    if (findings.isEmpty()) {
        findings << SongFinding{media, FindingLevel::Fine, fineText(media, outcome), {}};
    }
    return findings;
}
