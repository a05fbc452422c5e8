#include "platform/FtpSession.h"

#include <sys/socket.h>

#include <mutex>

namespace {

void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

size_t discardData(char*, size_t size, size_t count, void*) {
    return size * count;
}

// libcurl calls this about once a second even while nothing moves, so an abandoned client
// stops waiting for a silent server.
int checkAbandoned(void* abandoned, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<const std::atomic<bool>*>(abandoned)->load() ? 1 : 0;
}

const QString kAbandoned = QStringLiteral("The connection was closed by the program.");

}  // namespace

FtpClient::Session::Session(const FtpSettings& settings, const FtpTimeouts& timeouts,
                            const std::atomic<bool>& abandoned)
    : m_user(settings.login.toUtf8()),
      m_password(settings.password.toUtf8()),
      m_keyFile(settings.sshKeyFile.toLocal8Bit()),
      m_passive(settings.passive()),
      m_protocol(settings.protocol),
      m_address(settings.address()),
      m_trustPath(settings.trustPath()),
      m_timeouts(timeouts),
      m_abandoned(abandoned) {
    initCurlOnce();
    m_curl = curl_easy_init();
    m_multi = curl_multi_init();
    if (m_multi == nullptr) {
        curl_easy_cleanup(m_curl);
        m_curl = nullptr;
    }
}

FtpClient::Session::~Session() {
    if (m_curl == nullptr) {
        return;
    }
    // A live connection gets a QUIT and its answer is awaited; an abandoned client must not
    // wait for a server that has stopped answering, so its connection is cut first.
    if (m_abandoned && m_socket != CURL_SOCKET_BAD) {
        ::shutdown(m_socket, SHUT_RDWR);
    }
    curl_easy_cleanup(m_curl);
    curl_multi_cleanup(m_multi);  // closes the connection it keeps
}

CURL* FtpClient::Session::begin(const QByteArray& url) {
    if (m_curl == nullptr) {
        return nullptr;
    }
    curl_easy_reset(m_curl);
    curl_easy_setopt(m_curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(m_curl, CURLOPT_PROTOCOLS_STR,
                     m_protocol == FtpProtocol::Sftp ? "sftp" : "ftp");
    curl_easy_setopt(m_curl, CURLOPT_NOSIGNAL, 1L);
    // libcurl keeps a name-cache entry for every host and port it connects to, data connections
    // included, and walks them all before each connection: an upload of thousands of files spent
    // a tenth of its time there. The control connection stays open, so nothing is looked up twice.
    curl_easy_setopt(m_curl, CURLOPT_DNS_CACHE_TIMEOUT, 0L);
    // One CWD with the whole folder path, not one per folder level: a round trip per level saved
    // each time an upload moves on to another folder.
    curl_easy_setopt(m_curl, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_SINGLECWD));
    curl_easy_setopt(m_curl, CURLOPT_ERRORBUFFER, m_errors);
    if (!m_user.isEmpty()) {  // none: libcurl logs in as "anonymous"
        curl_easy_setopt(m_curl, CURLOPT_USERNAME, m_user.constData());
        curl_easy_setopt(m_curl, CURLOPT_PASSWORD, m_password.constData());
    }
    curl_easy_setopt(m_curl, CURLOPT_CONNECTTIMEOUT, long(m_timeouts.connectSeconds));
    curl_easy_setopt(m_curl, CURLOPT_ACCEPTTIMEOUT_MS, long(m_timeouts.connectSeconds) * 1000L);
    curl_easy_setopt(m_curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(m_timeouts.stallSeconds));
    curl_easy_setopt(m_curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(m_curl, CURLOPT_LOW_SPEED_TIME, long(m_timeouts.stallSeconds));
    if (m_passive) {
        curl_easy_setopt(m_curl, CURLOPT_FTP_USE_EPSV, 0L);  // PASV on IPv4, as old servers know
    } else {
        curl_easy_setopt(m_curl, CURLOPT_FTPPORT, "-");  // the server connects back (PORT)
        curl_easy_setopt(m_curl, CURLOPT_FTP_USE_EPRT, 0L);
    }
    setSecurityOptions();
    curl_easy_setopt(m_curl, CURLOPT_HEADERFUNCTION, &Session::keepReply);
    curl_easy_setopt(m_curl, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(m_curl, CURLOPT_WRITEFUNCTION, &discardData);
    curl_easy_setopt(m_curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(m_curl, CURLOPT_XFERINFOFUNCTION, &checkAbandoned);
    curl_easy_setopt(m_curl, CURLOPT_XFERINFODATA, &m_abandoned);
    return m_curl;
}

void FtpClient::Session::setSecurityOptions() {
    if (m_protocol == FtpProtocol::FtpTls) {
        curl_easy_setopt(m_curl, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
        // Under TLS 1.3 the server sends session tickets after the handshake. libcurl 7.88 never
        // reads them on a data connection, so closing it resets the connection and the server
        // loses the end of the file it was still reading (seen as a short upload). TLS 1.2
        // sends them inside the handshake.
        curl_easy_setopt(m_curl, CURLOPT_SSLVERSION,
                         long(CURL_SSLVERSION_TLSv1_2) | long(CURL_SSLVERSION_MAX_TLSv1_2));
        if (m_probe || !m_pin.isEmpty()) {
            // The system store does not vouch for this server; the pin does, or nothing is
            // trusted and only the certificate is read.
            curl_easy_setopt(m_curl, CURLOPT_SSL_VERIFYPEER, 0L);
            curl_easy_setopt(m_curl, CURLOPT_SSL_VERIFYHOST, 0L);
        }
        if (m_probe) {
            curl_easy_setopt(m_curl, CURLOPT_CERTINFO, 1L);
        } else if (!m_pin.isEmpty()) {
            curl_easy_setopt(m_curl, CURLOPT_PINNEDPUBLICKEY, m_pin.constData());
        }
    } else if (m_protocol == FtpProtocol::Sftp) {
        long methods = CURLSSH_AUTH_PASSWORD | CURLSSH_AUTH_KEYBOARD;
        if (!m_keyFile.isEmpty()) {
            methods |= CURLSSH_AUTH_PUBLICKEY;
            curl_easy_setopt(m_curl, CURLOPT_SSH_PRIVATE_KEYFILE, m_keyFile.constData());
        }
        curl_easy_setopt(m_curl, CURLOPT_SSH_AUTH_TYPES, methods);
        curl_easy_setopt(m_curl, CURLOPT_SSH_HOSTKEYFUNCTION, &Session::checkHostKey);
        curl_easy_setopt(m_curl, CURLOPT_SSH_HOSTKEYDATA, this);
    }
}

// Every SSH host key must be one the user accepted for this address: there is no system store
// for them.
int FtpClient::Session::checkHostKey(void* self, int, const char* key, size_t length) {
    auto* session = static_cast<Session*>(self);
    session->m_hostKey.address = session->m_address;
    session->m_hostKey.fingerprint = SshKeyFingerprint(QByteArray(key, qsizetype(length)));
    const HostIdentity known = TrustedHosts(session->m_trustPath).find(session->m_address);
    if (!known.isEmpty() && known.fingerprint == session->m_hostKey.fingerprint) {
        session->m_hostKeyIssue = TrustIssue::None;
        return CURLKHMATCH_OK;
    }
    session->m_hostKeyIssue = known.isEmpty() ? TrustIssue::Unknown : TrustIssue::Changed;
    return CURLKHMATCH_MISMATCH;
}

QByteArray FtpClient::Session::presentedCertificate() const {
    curl_certinfo* info = nullptr;
    if (m_curl == nullptr || curl_easy_getinfo(m_curl, CURLINFO_CERTINFO, &info) != CURLE_OK ||
        info == nullptr || info->num_of_certs < 1) {
        return {};
    }
    for (curl_slist* field = info->certinfo[0]; field != nullptr; field = field->next) {
        const QByteArray text(field->data);
        if (text.startsWith("Cert:")) {
            return text.mid(5);
        }
    }
    return {};
}

Result FtpClient::Session::perform() {
    if (m_curl == nullptr) {
        return Result::failure(QStringLiteral("The FTP client could not be started."));
    }
    if (m_abandoned) {
        return Result::failure(kAbandoned);
    }
    m_errors[0] = '\0';
    m_lastReply.clear();
    m_hostKeyIssue = TrustIssue::None;
    m_lastCode = performOnce();
    if (m_lastCode != CURLE_OK && m_abandoned) {
        return Result::failure(kAbandoned);
    }
    return m_lastCode == CURLE_OK ? Result::success() : Result::failure(failureText(m_lastCode));
}

// The operation runs in a multi handle of our own instead of curl_easy_perform(), which waits
// up to a second at a time for events: libcurl 7.88 sometimes sets no timer after a PASV reply
// and so sat a full second before each data connection. Waking every millisecond bounds that;
// a poll that sees a socket ready returns at once anyway.
CURLcode FtpClient::Session::performOnce() {
    if (curl_multi_add_handle(m_multi, m_curl) != CURLM_OK) {
        return CURLE_FAILED_INIT;
    }
    int running = 1;
    CURLMcode state = CURLM_OK;
    while (running > 0 && state == CURLM_OK) {
        state = curl_multi_perform(m_multi, &running);
        if (running > 0 && state == CURLM_OK) {
            state = curl_multi_poll(m_multi, nullptr, 0, 1, nullptr);
        }
    }
    CURLcode result = state == CURLM_OK ? CURLE_OK : CURLE_FAILED_INIT;
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(m_multi, &left)) {
        if (message->msg == CURLMSG_DONE && message->easy_handle == m_curl) {
            result = message->data.result;
        }
    }
    curl_socket_t socket = CURL_SOCKET_BAD;
    if (curl_easy_getinfo(m_curl, CURLINFO_ACTIVESOCKET, &socket) == CURLE_OK) {
        m_socket = socket;
    }
    curl_multi_remove_handle(m_multi, m_curl);
    return result;
}

QString FtpClient::Session::entryPath() const {
    char* path = nullptr;
    if (m_curl == nullptr ||
        curl_easy_getinfo(m_curl, CURLINFO_FTP_ENTRY_PATH, &path) != CURLE_OK || path == nullptr) {
        return {};
    }
    return QString::fromUtf8(path);
}

size_t FtpClient::Session::keepReply(char* data, size_t size, size_t count, void* self) {
    const QByteArray line = QByteArray(data, qsizetype(size * count)).trimmed();
    // The last line of a reply is "NNN text"; lines of a multi-line reply have "NNN-" or none.
    if (line.size() >= 4 && line.at(3) == ' ') {
        static_cast<Session*>(self)->m_lastReply = line;
    }
    return size * count;
}

// When the server refused, its own reply says why; otherwise libcurl's error text does. libcurl
// 7.88 leaves a stray "sa_addr inet_ntop()" note in the error buffer on active-mode transfers
// that is not the cause, so the generic text for the code is used instead.
QString FtpClient::Session::failureText(CURLcode code) const {
    const QString generic = QString::fromUtf8(curl_easy_strerror(code));
    const char kind = m_lastReply.isEmpty() ? '\0' : m_lastReply.at(0);
    if (m_protocol != FtpProtocol::Sftp && (kind == '4' || kind == '5')) {
        return generic + QStringLiteral(": ") + QString::fromUtf8(m_lastReply);
    }
    const QString detail = QString::fromUtf8(m_errors);
    if (detail.isEmpty() || detail.startsWith(QLatin1String("sa_addr inet_ntop()"))) {
        return generic;
    }
    return detail;
}
