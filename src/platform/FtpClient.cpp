/*
 * Wraps libcurl in a synchronous FTP, FTPS and SFTP client that keeps one Session and turns server
 * paths into URLs. connect() builds m_baseUrl and logs in, and for TLS it runs a certificate check
 * that may pin a key the user accepted. Every later operation goes through connectedPath(), which
 * reconnects while m_entryFolder is empty, and then through urlFor() or runCommands() to
 * Session::begin() and perform(). Listings fall back from MLSD to "LIST -a" to LIST, remembering
 * refusals in m_serverLacksMlsd and m_serverRefusesListAll.
 */
#include "platform/FtpClient.h"

#include <QDir>
#include <QFile>
#include <QUrl>

#include "platform/FtpSession.h"

namespace {

// Returning the full byte count tells libcurl the chunk was taken; any smaller value would end the
// transfer.
size_t appendData(char* data, size_t size, size_t count, void* target) {
    static_cast<QByteArray*>(target)->append(data, qsizetype(size * count));
    return size * count;
}

// A line break or other control character in a path would end the FTP command early and let
// the rest run as a command of its own.
bool hasControlCharacter(const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f) {
            return true;
        }
    }
    return false;
}

// The URL path for an absolute server path. For FTP "%2F" makes libcurl start at the server's
// root instead of the login folder; an SFTP path is absolute as it stands. Each name is
// percent-encoded, so blanks and non-ASCII names arrive as their UTF-8 bytes.
QByteArray urlPath(const QString& absolute, bool folder, bool sftp) {
    // Example: "/a b/c" as a file becomes "/%2Fa%20b/c" for FTP and "/a%20b/c" for SFTP.
    QByteArray path = sftp ? "/" : "/%2F";
    const QStringList names = absolute.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (i > 0) {
            path += '/';
        }
        path += QUrl::toPercentEncoding(names.at(i));
    }
    if (folder) {
        path += '/';
    }
    return path;
}

QByteArray hostPart(const QString& host) {
    // A colon can only come from an IPv6 literal, which a URL needs in brackets. Other names go
    // through QUrl::toAce, whose empty result for a name it cannot convert connect() refuses.
    if (host.contains(QLatin1Char(':'))) {  // an IPv6 address
        return '[' + host.toLatin1() + ']';
    }
    return QUrl::toAce(host);
}

// Stops a download at its first bytes: only the size libcurl learnt before them is wanted.
size_t refuseData(char*, size_t, size_t, void*) {
    // Returning 0 makes libcurl end the transfer with CURLE_WRITE_ERROR, which sftpSize() expects.
    return 0;
}

// An SFTP quote command takes a path in double quotes, with backslash escapes.
QByteArray quotedPath(const QString& absolute) {
    QByteArray path = absolute.toUtf8();
    // Backslashes are doubled before quotes are escaped, so the backslashes added for quotes are
    // not doubled again: a"b becomes "a\"b".
    path.replace('\\', "\\\\").replace('"', "\\\"");
    return '"' + path + '"';
}

// Indexed by the FtpProtocol value, so the order must follow the enum, and the loop in
// ProtocolFromKey assumes three entries.
const char* const kProtocolKeys[] = {"ftp", "ftps", "sftp"};

}  // namespace

QString ProtocolKey(FtpProtocol protocol) {
    return QString::fromLatin1(kProtocolKeys[int(protocol)]);
}

FtpProtocol ProtocolFromKey(const QString& key, bool* known) {
    const QString word = key.trimmed().toLower();
    for (int i = 0; i < 3; ++i) {
        if (word == QLatin1String(kProtocolKeys[i])) {
            if (known != nullptr) {
                *known = true;
            }
            return FtpProtocol(i);
        }
    }
    if (known != nullptr) {
        *known = false;
    }
    return FtpProtocol::Ftp;
}

int DefaultPort(FtpProtocol protocol) {
    return protocol == FtpProtocol::Sftp ? 22 : 21;
}

int FtpSettings::port() const {
    bool ok = false;
    const int number = portText.toInt(&ok, 10);
    // Text that is not a number, or is outside 1 to 65535 such as "70000", falls back to 21, or 22
    // for SFTP.
    return ok && number >= 1 && number <= 65535 ? number : DefaultPort(protocol);
}

QString FtpSettings::address() const {
    const QString scheme =
        protocol == FtpProtocol::Sftp ? QStringLiteral("sftp://") : QStringLiteral("ftps://");
    return scheme + host.trimmed().toLower() + QLatin1Char(':') + QString::number(port());
}

QString FtpSettings::trustPath() const {
    return trustFile.isEmpty() ? TrustedHosts::defaultPath() : trustFile;
}

FtpClient::FtpClient(const FtpSettings& settings, const FtpTimeouts& timeouts)
    : m_settings(settings),
      m_timeouts(timeouts),
      m_session(std::make_unique<Session>(settings, timeouts, m_abandoned)) {
    // The host is stored trimmed, and connect() and the later sessions that disconnect() creates
    // use this trimmed host.
    m_settings.host = m_settings.host.trimmed();
}

FtpClient::~FtpClient() = default;

Result FtpClient::connect() {
    if (m_settings.host.isEmpty()) {
        return Result::failure(QStringLiteral("No FTP host is set."));
    }
    const QByteArray host = hostPart(m_settings.host);
    if (host.isEmpty() || hasControlCharacter(m_settings.host)) {
        return Result::failure(
            QStringLiteral("\"%1\" is not a valid FTP host name.").arg(m_settings.host));
    }
    m_baseUrl =
        (sftp() ? "sftp://" : "ftp://") + host + ':' + QByteArray::number(m_settings.port());
    // Cleared on every attempt so that a refusal from an earlier connect is not reported again.
    m_trustIssue = TrustIssue::None;
    m_presented = {};
    if (m_settings.protocol == FtpProtocol::FtpTls) {
        return connectTls();
    }
    const Result connected = login();
    // For SFTP, only a failure that came with a host-key issue is turned into a trust refusal,
    // known or changed, by refuseIdentity().
    if (!connected && sftp() && m_session->hostKeyIssue() != TrustIssue::None) {
        const HostIdentity known = TrustedHosts(m_settings.trustPath()).find(m_settings.address());
        return refuseIdentity(known, m_session->presentedHostKey());
    }
    return connected;
}

Result FtpClient::login() {
    // Cleared first, so a failed login leaves the client not connected and ensureConnected() tries
    // again next time.
    m_entryFolder.clear();
    CURL* curl = m_session->begin(m_baseUrl + '/');  // no folder: log in and stay
    if (curl != nullptr) {
        curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    }
    const Result connected = m_session->perform();
    if (connected) {
        m_entryFolder = m_session->entryPath();
        // A login that gave no folder is treated as starting at the server's root.
        if (m_entryFolder.isEmpty()) {
            m_entryFolder = QStringLiteral("/");
        }
    }
    return connected;
}

// The system's store is asked first. When it does not know the certificate, the certificate is
// read on a connection that logs in as nobody, and the real login then pins the public key the
// user accepted, so a server that shows one certificate and then another never sees the
// password.
Result FtpClient::connectTls() {
    m_session->setPin({});
    const Result verified = login();
    // Any failure other than a certificate the system does not trust is returned as it is.
    if (verified || m_session->lastCode() != CURLE_PEER_FAILED_VERIFICATION) {
        return verified;
    }
    const HostIdentity presented = probeCertificate();
    // When the probe shows no certificate, the first failure is what the caller sees.
    if (presented.isEmpty()) {
        return verified;
    }
    const HostIdentity known = TrustedHosts(m_settings.trustPath()).find(m_settings.address());
    if (known.isEmpty() || known.fingerprint != presented.fingerprint) {
        return refuseIdentity(known, presented);
    }
    // The second login accepts only the pinned key, so a certificate swapped between the probe and
    // the login fails.
    m_session->setPin(known.pin);
    return login();
}

HostIdentity FtpClient::probeCertificate() {
    FtpSettings anonymous = m_settings;
    anonymous.login.clear();
    anonymous.password.clear();
    // The probe has its own Session but shares m_abandoned, so abandon() stops it too.
    Session probe(anonymous, m_timeouts, m_abandoned);
    probe.setProbe(true);
    CURL* curl = probe.begin(m_baseUrl + '/');
    if (curl != nullptr) {
        curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    }
    // Refused as anonymous or not, the certificate has been seen.
    static_cast<void>(probe.perform());
    return CertificateIdentity(m_settings.address(), probe.presentedCertificate());
}

Result FtpClient::refuseIdentity(const HostIdentity& known, const HostIdentity& presented) {
    m_presented = presented;
    const bool tls = m_settings.protocol == FtpProtocol::FtpTls;
    // With nothing remembered for this address the issue is Unknown; with a different fingerprint
    // remembered it is Changed.
    if (known.isEmpty()) {
        m_trustIssue = TrustIssue::Unknown;
        return Result::failure(
            (tls ? QStringLiteral("The certificate of %1 is not signed by an authority this "
                                  "computer trusts. Its SHA-256 fingerprint is %2.")
                 : QStringLiteral("The host key of %1 is not known yet. Its SHA-256 "
                                  "fingerprint is %2."))
                .arg(m_settings.host, presented.fingerprint));
    }
    m_trustIssue = TrustIssue::Changed;
    return Result::failure(
        QStringLiteral("WARNING: the %1 of %2 has changed since you trusted it. It was %3 and "
                       "is now %4. Someone may be intercepting the connection, so it was "
                       "refused. If the server's owner confirms the change, remove the entry "
                       "for %5 from %6.")
            .arg(tls ? QStringLiteral("certificate") : QStringLiteral("host key"), m_settings.host,
                 known.fingerprint, presented.fingerprint, m_settings.address(),
                 QDir::toNativeSeparators(m_settings.trustPath())));
}

Result FtpClient::trustIdentity(const FtpSettings& settings, const HostIdentity& identity) {
    HostIdentity remembered = identity;
    // The address is replaced with the one connect() looks up, so the entry matches the next
    // check.
    remembered.address = settings.address();
    return TrustedHosts(settings.trustPath()).remember(remembered);
}

Result FtpClient::ensureConnected() {
    // m_entryFolder is set only by a successful login, so an empty value means "not connected".
    return m_entryFolder.isEmpty() ? connect() : Result::success();
}

ResultOf<QString> FtpClient::connectedPath(const QString& path) {
    if (Result ready = ensureConnected(); !ready) {
        return ready;
    }
    return absolutePath(path);
}

// Example: with entry folder "/home/u", "docs/" becomes "/home/u/docs"; "/" stays "/". Control
// characters are refused in absolute paths as well.
ResultOf<QString> FtpClient::absolutePath(const QString& path) const {
    if (hasControlCharacter(path)) {
        return Result::failure(
            QStringLiteral("The name \"%1\" cannot be used on an FTP server.").arg(path));
    }
    QString absolute = path;
    if (!path.startsWith(QLatin1Char('/'))) {
        const QLatin1Char separator('/');
        absolute = m_entryFolder.endsWith(separator) ? QString(m_entryFolder + path)
                                                     : QString(m_entryFolder + separator + path);
    }
    while (absolute.size() > 1 && absolute.endsWith(QLatin1Char('/'))) {
        absolute.chop(1);
    }
    return absolute;
}

ResultOf<QByteArray> FtpClient::list(const QString& folder, Listing kind) {
    const ResultOf<QString> absolute = connectedPath(folder);
    if (!absolute) {
        return absolute.status();
    }
    QByteArray data;
    CURL* curl = m_session->begin(urlFor(absolute.value(), true));
    if (curl != nullptr) {
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &appendData);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &data);
        // Listing::Details sets no option: libcurl's default listing for a folder URL is used.
        if (kind == Listing::Machine) {
            curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, "MLSD");
        } else if (kind == Listing::DetailsWithHidden) {
            curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, "LIST -a");
        } else if (kind == Listing::Names) {
            curl_easy_setopt(curl, CURLOPT_DIRLISTONLY, 1L);
        }
    }
    if (Result listed = m_session->perform(); !listed) {
        return listed;
    }
    return data;
}

QByteArray FtpClient::urlFor(const QString& absolute, bool folder) const {
    return m_baseUrl + urlPath(absolute, folder, sftp());
}

ResultOf<QList<FtpEntry>> FtpClient::listFolder(const QString& folder, Hidden hidden) {
    // MLSD is tried only on FTP and only until a server has refused it once.
    if (!m_serverLacksMlsd && !sftp()) {
        const ResultOf<QByteArray> machine = list(folder, Listing::Machine);
        if (machine) {
            return ParseMlsdListing(machine.value());
        }
        // 500, 501 and 502 mean the server does not know the command; any other failure (the
        // folder is missing, the connection is gone) is the answer.
        const int reply = m_session->lastReplyCode();
        if (reply < 500 || reply > 502) {
            return machine.status();
        }
        // From now on this client goes straight to LIST for every folder.
        m_serverLacksMlsd = true;
    }
    // SFTP lists every name anyway.
    if (hidden == Hidden::Include && !m_serverRefusesListAll && !sftp()) {
        const ResultOf<QByteArray> all = list(folder, Listing::DetailsWithHidden);
        if (all) {
            return ParseDetailedListing(all.value());
        }
        // A reply below 500 means the folder itself failed, so trying plain LIST would not help.
        if (m_session->lastReplyCode() < 500) {
            return all.status();
        }
    }
    // Plain LIST is the last resort, reached for SFTP, for Hidden::Skip and after "LIST -a" was
    // refused.
    const ResultOf<QByteArray> details = list(folder, Listing::Details);
    if (!details) {
        return details.status();
    }
    // A server that refused the option but lists the folder without it will always refuse it.
    m_serverRefusesListAll = m_serverRefusesListAll || hidden == Hidden::Include;
    return ParseDetailedListing(details.value());
}

ResultOf<QStringList> FtpClient::listLines(const QString& folder) {
    // Unlike listFolder(), there is no fallback: the LIST reply is split into lines as it is.
    const ResultOf<QByteArray> listed = list(folder, Listing::Details);
    if (!listed) {
        return listed.status();
    }
    return FtpListingLines(listed.value());
}

ResultOf<QStringList> FtpClient::listNames(const QString& folder) {
    const ResultOf<QByteArray> listed = list(folder, Listing::Names);
    if (!listed) {
        return listed.status();
    }
    return FtpListingLines(listed.value());
}

Result FtpClient::makeFolder(const QString& path) {
    const ResultOf<QString> connected = connectedPath(path);
    if (!connected) {
        return connected.status();
    }
    const QString& absolute = connected.value();
    // A quoted command runs before libcurl changes folder, so the path is given in full.
    return runCommands({sftp() ? QByteArray("mkdir " + quotedPath(absolute))
                               : QByteArray("MKD " + absolute.toUtf8())},
                       absolute);
}

Result FtpClient::runCommands(const QList<QByteArray>& commands, const QString& near) {
    // The list must outlive perform(), because libcurl reads it only then; the unique_ptr frees it
    // when the method returns.
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> list(nullptr, &curl_slist_free_all);
    for (const QByteArray& command : commands) {
        list.reset(curl_slist_append(list.release(), command.constData()));
    }
    // FTP: run from the folder of the path the commands name, where libcurl most likely is
    // already, so that neither these commands nor the next transfer change folder again.
    const qsizetype slash = near.lastIndexOf(QLatin1Char('/'));
    // A path with no slash or a root entry ("/x") runs from the base URL. "/a/b/c.txt" runs from
    // the folder "/a/b/".
    CURL* curl =
        m_session->begin(sftp() || slash < 1 ? m_baseUrl + '/' : urlFor(near.left(slash), true));
    if (curl != nullptr) {
        // NOBODY makes the quote commands the whole job, with no transfer after them.
        curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
        curl_easy_setopt(curl, CURLOPT_QUOTE, list.get());
    }
    return m_session->perform();
}

Result FtpClient::renameFile(const QString& from, const QString& to) {
    const ResultOf<QString> connected = connectedPath(from);
    if (!connected) {
        return connected.status();
    }
    // No second connectedPath() is needed: the connection was made for `from`.
    const ResultOf<QString> renamedTo = absolutePath(to);
    if (!renamedTo) {
        return renamedTo.status();
    }
    const QString& source = connected.value();
    const QString& target = renamedTo.value();
    const QList<QByteArray> rename =
        sftp() ? QList<QByteArray>{"rename " + quotedPath(source) + ' ' + quotedPath(target)}
               : QList<QByteArray>{"RNFR " + source.toUtf8(), "RNTO " + target.toUtf8()};
    Result renamed = runCommands(rename, source);
    if (!renamed) {
        // SFTP (version 3) and some FTP servers never replace a file by renaming.
        if (deleteFile(target)) {
            renamed = runCommands(rename, source);
        }
    }
    return renamed;
}

Result FtpClient::deleteFile(const QString& path) {
    const ResultOf<QString> connected = connectedPath(path);
    if (!connected) {
        return connected.status();
    }
    const QString& absolute = connected.value();
    return runCommands({sftp() ? QByteArray("rm " + quotedPath(absolute))
                               : QByteArray("DELE " + absolute.toUtf8())},
                       absolute);
}

namespace {

struct SmallDownload {
    QByteArray* data = nullptr;
    qint64 maxBytes = 0;
    bool tooBig = false;
};

size_t appendLimited(char* chunk, size_t size, size_t count, void* target) {
    auto* download = static_cast<SmallDownload*>(target);
    // The check comes before the append, so the data never holds more than `maxBytes`: with 80
    // held, a limit of 100 and a 30-byte chunk, 110 is too big and the transfer stops.
    if (download->data->size() + qint64(size * count) > download->maxBytes) {
        download->tooBig = true;
        return 0;
    }
    download->data->append(chunk, qsizetype(size * count));
    return size * count;
}

}  // namespace

ResultOf<QByteArray> FtpClient::downloadSmall(const QString& path, qint64 maxBytes) {
    const ResultOf<QString> absolute = connectedPath(path);
    if (!absolute) {
        return absolute.status();
    }
    QByteArray data;
    SmallDownload download{&data, maxBytes};
    CURL* curl = m_session->begin(urlFor(absolute.value(), false));
    if (curl != nullptr) {
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &appendLimited);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &download);
        // FTP: no SIZE before the RETR; the limit is kept as the bytes arrive.
        curl_easy_setopt(curl, CURLOPT_IGNORE_CONTENT_LENGTH, 1L);
    }
    const Result read = m_session->perform();
    // Checked before `read`, because stopping the transfer also makes perform() fail, and the size
    // message is the more useful one.
    if (download.tooBig) {
        return Result::failure(
            QStringLiteral("%1 on the server is larger than %2 bytes.").arg(path).arg(maxBytes));
    }
    if (!read) {
        return read;
    }
    return data;
}

ResultOf<qint64> FtpClient::remoteSize(const QString& path) {
    const ResultOf<QString> absolute = connectedPath(path);
    if (!absolute) {
        return absolute.status();
    }
    if (sftp()) {
        return sftpSize(absolute.value());
    }
    CURL* curl = m_session->begin(urlFor(absolute.value(), false));
    if (curl != nullptr) {
        curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);  // TYPE I and SIZE, no transfer
    }
    if (Result asked = m_session->perform(); !asked) {
        return asked;
    }
    // -1 stays when the server gave no size, and libcurl reports -1 itself when the length is
    // unknown.
    curl_off_t length = -1;
    if (curl != nullptr &&
        curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK) {
        return qint64(length);
    }
    return qint64(-1);
}

// libcurl's SFTP has no request for a size alone, but it reads the size before a download
// begins; the download is stopped at its first bytes.
ResultOf<qint64> FtpClient::sftpSize(const QString& absolute) {
    CURL* curl = m_session->begin(m_baseUrl + urlPath(absolute, false, true));
    if (curl != nullptr) {
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &refuseData);
    }
    const Result asked = m_session->perform();
    // The write error caused by refuseData() is the expected end. An empty file sends no bytes, so
    // perform() succeeds instead.
    if (!asked && m_session->lastCode() != CURLE_WRITE_ERROR) {
        return asked;
    }
    curl_off_t length = -1;
    if (curl != nullptr &&
        curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK) {
        return qint64(length);
    }
    return qint64(-1);
}

void FtpClient::disconnect() {
    // The old session is destroyed first so its connection closes before a new Session is built
    // from the stored settings.
    m_session.reset();
    m_session = std::make_unique<Session>(m_settings, m_timeouts, m_abandoned);
    m_entryFolder.clear();
}

FtpClient::ConnectionTest FtpClient::testConnection(const FtpSettings& settings,
                                                    const FtpTimeouts& timeouts,
                                                    const QString& folder) {
    FtpClient client(settings, timeouts);
    Result result = client.connect();
    ConnectionTest test;
    // The trust details are copied whether or not the connect succeeded, since a refusal is when
    // they matter.
    test.issue = client.trustIssue();
    test.presented = client.presentedIdentity();
    if (result) {
        const QString listed = folder.isEmpty() ? client.entryFolder() : folder;
        // The listing opens a data connection, which the login alone does not.
        result = client.listLines(listed).status();
        // Only a folder the user named gets its name added to the message; a failure in the login
        // folder is reported as it is.
        if (!result && !folder.isEmpty()) {
            result = Result::failure(QStringLiteral("Cannot open the folder %1 on the server: %2")
                                         .arg(folder, result.message()));
        }
    }
    if (result) {
        test.entryFolder = client.entryFolder();
    } else {
        // On failure the entry folder holds the failure instead of a path.
        test.entryFolder = result;
    }
    return test;
}
