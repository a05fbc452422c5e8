#include "platform/FtpClient.h"

#include <curl/curl.h>
#include <sys/socket.h>

#include <QDir>
#include <QFile>
#include <QUrl>
#include <mutex>

namespace {

constexpr int kDefaultPort = 21;

void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

size_t appendData(char* data, size_t size, size_t count, void* target) {
    static_cast<QByteArray*>(target)->append(data, qsizetype(size * count));
    return size * count;
}

size_t discardData(char*, size_t size, size_t count, void*) {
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

// The URL path for an absolute server path. "%2F" makes libcurl start at the server's root
// instead of the login folder; each name is percent-encoded, so blanks and non-ASCII names
// arrive as their UTF-8 bytes.
QByteArray urlPath(const QString& absolute, bool folder) {
    QByteArray path = "/%2F";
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
    if (host.contains(QLatin1Char(':'))) {  // an IPv6 address
        return '[' + host.toLatin1() + ']';
    }
    return QUrl::toAce(host);
}

const QString kAbandoned = QStringLiteral("The connection was closed by the program.");

struct UploadState {
    QFile* file = nullptr;
    const FtpClient::Progress* progress = nullptr;
    const std::atomic<bool>* abandoned = nullptr;
    bool readFailed = false;
    bool cancelled = false;
};

size_t readChunk(char* buffer, size_t size, size_t count, void* userData) {
    auto* state = static_cast<UploadState*>(userData);
    const qint64 read = state->file->read(buffer, qint64(size * count));
    if (read < 0) {
        state->readFailed = true;
        return CURL_READFUNC_ABORT;
    }
    return size_t(read);
}

int reportProgress(void* userData, curl_off_t, curl_off_t, curl_off_t, curl_off_t sent) {
    auto* state = static_cast<UploadState*>(userData);
    if (state->abandoned->load() ||
        (*state->progress && !(*state->progress)(qint64(sent), state->file->size()))) {
        state->cancelled = true;
        return 1;
    }
    return 0;
}

// libcurl calls this about once a second even while nothing moves, so an abandoned client
// stops waiting for a silent server.
int checkAbandoned(void* abandoned, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<const std::atomic<bool>*>(abandoned)->load() ? 1 : 0;
}

}  // namespace

int FtpSettings::port() const {
    bool ok = false;
    const int number = portText.toInt(&ok, 10);
    return ok && number >= 1 && number <= 65535 ? number : kDefaultPort;
}

// One libcurl easy handle. libcurl keeps the control connection in it from one operation to
// the next and opens a new one when the server has closed it.
class FtpClient::Session {
public:
    Session(const FtpSettings& settings, const FtpTimeouts& timeouts,
            const std::atomic<bool>& abandoned)
        : m_user(settings.login.toUtf8()),
          m_password(settings.password.toUtf8()),
          m_passive(settings.passive()),
          m_timeouts(timeouts),
          m_abandoned(abandoned) {
        initCurlOnce();
        m_curl = curl_easy_init();
    }
    ~Session() {
        if (m_curl == nullptr) {
            return;
        }
        // A live connection gets a QUIT and its answer is awaited; an abandoned client must not
        // wait for a server that has stopped answering, so its connection is cut first.
        curl_socket_t socket = CURL_SOCKET_BAD;
        if (m_abandoned && curl_easy_getinfo(m_curl, CURLINFO_ACTIVESOCKET, &socket) == CURLE_OK &&
            socket != CURL_SOCKET_BAD) {
            ::shutdown(socket, SHUT_RDWR);
        }
        curl_easy_cleanup(m_curl);
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Starts an operation on `url`: every option is set back to what all operations share.
    CURL* begin(const QByteArray& url);
    Result perform();
    QString entryPath() const;
    // The code of the server's last reply to the last operation; 0 when there was none.
    int lastReplyCode() const { return m_lastReply.left(3).toInt(); }

private:
    static size_t keepReply(char* data, size_t size, size_t count, void* self);
    QString failureText(CURLcode code) const;

    CURL* m_curl = nullptr;
    QByteArray m_user;
    QByteArray m_password;
    bool m_passive = false;
    FtpTimeouts m_timeouts;
    const std::atomic<bool>& m_abandoned;
    char m_errors[CURL_ERROR_SIZE] = {};
    QByteArray m_lastReply;  // the server's last complete reply line
};

CURL* FtpClient::Session::begin(const QByteArray& url) {
    if (m_curl == nullptr) {
        return nullptr;
    }
    curl_easy_reset(m_curl);
    curl_easy_setopt(m_curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(m_curl, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(m_curl, CURLOPT_NOSIGNAL, 1L);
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
    curl_easy_setopt(m_curl, CURLOPT_HEADERFUNCTION, &Session::keepReply);
    curl_easy_setopt(m_curl, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(m_curl, CURLOPT_WRITEFUNCTION, &discardData);
    curl_easy_setopt(m_curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(m_curl, CURLOPT_XFERINFOFUNCTION, &checkAbandoned);
    curl_easy_setopt(m_curl, CURLOPT_XFERINFODATA, &m_abandoned);
    return m_curl;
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
    const CURLcode code = curl_easy_perform(m_curl);
    if (code != CURLE_OK && m_abandoned) {
        return Result::failure(kAbandoned);
    }
    return code == CURLE_OK ? Result::success() : Result::failure(failureText(code));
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
    if (kind == '4' || kind == '5') {
        return generic + QStringLiteral(": ") + QString::fromUtf8(m_lastReply);
    }
    const QString detail = QString::fromUtf8(m_errors);
    if (detail.isEmpty() || detail.startsWith(QLatin1String("sa_addr inet_ntop()"))) {
        return generic;
    }
    return detail;
}

FtpClient::FtpClient(const FtpSettings& settings, const FtpTimeouts& timeouts)
    : m_settings(settings),
      m_timeouts(timeouts),
      m_session(std::make_unique<Session>(settings, timeouts, m_abandoned)) {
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
    m_baseUrl = "ftp://" + host + ':' + QByteArray::number(m_settings.port());
    CURL* curl = m_session->begin(m_baseUrl + '/');  // no folder: log in and stay
    if (curl != nullptr) {
        curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    }
    const Result connected = m_session->perform();
    if (connected) {
        m_entryFolder = m_session->entryPath();
        if (m_entryFolder.isEmpty()) {
            m_entryFolder = QStringLiteral("/");
        }
    }
    return connected;
}

Result FtpClient::ensureConnected() {
    return m_entryFolder.isEmpty() ? connect() : Result::success();
}

Result FtpClient::connectedPath(const QString& path, QString& absolute) {
    Result ready = ensureConnected();
    return ready ? absolutePath(path, absolute) : ready;
}

Result FtpClient::absolutePath(const QString& path, QString& absolute) const {
    if (hasControlCharacter(path)) {
        return Result::failure(
            QStringLiteral("The name \"%1\" cannot be used on an FTP server.").arg(path));
    }
    absolute = path;
    if (!path.startsWith(QLatin1Char('/'))) {
        const QLatin1Char separator('/');
        absolute = m_entryFolder.endsWith(separator) ? QString(m_entryFolder + path)
                                                     : QString(m_entryFolder + separator + path);
    }
    while (absolute.size() > 1 && absolute.endsWith(QLatin1Char('/'))) {
        absolute.chop(1);
    }
    return Result::success();
}

Result FtpClient::list(const QString& folder, Listing kind, QByteArray& data) {
    data.clear();
    QString absolute;
    if (Result ready = connectedPath(folder, absolute); !ready) {
        return ready;
    }
    CURL* curl = m_session->begin(m_baseUrl + urlPath(absolute, true));
    if (curl != nullptr) {
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &appendData);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &data);
        if (kind == Listing::Machine) {
            curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, "MLSD");
        } else if (kind == Listing::Names) {
            curl_easy_setopt(curl, CURLOPT_DIRLISTONLY, 1L);
        }
    }
    return m_session->perform();
}

Result FtpClient::listFolder(const QString& folder, QList<FtpEntry>& entries) {
    entries.clear();
    QByteArray data;
    if (!m_serverLacksMlsd) {
        const Result machine = list(folder, Listing::Machine, data);
        if (machine) {
            entries = ParseMlsdListing(data);
            return machine;
        }
        // 500, 501 and 502 mean the server does not know the command; any other failure (the
        // folder is missing, the connection is gone) is the answer.
        const int reply = m_session->lastReplyCode();
        if (reply < 500 || reply > 502) {
            return machine;
        }
        m_serverLacksMlsd = true;
    }
    const Result details = list(folder, Listing::Details, data);
    if (details) {
        entries = ParseDetailedListing(data);
    }
    return details;
}

Result FtpClient::listLines(const QString& folder, QStringList& lines) {
    QByteArray data;
    const Result listed = list(folder, Listing::Details, data);
    lines = listed ? FtpListingLines(data) : QStringList();
    return listed;
}

Result FtpClient::listNames(const QString& folder, QStringList& names) {
    QByteArray data;
    const Result listed = list(folder, Listing::Names, data);
    names = listed ? FtpListingLines(data) : QStringList();
    return listed;
}

Result FtpClient::makeFolder(const QString& path) {
    QString absolute;
    if (Result ready = connectedPath(path, absolute); !ready) {
        return ready;
    }
    // A quoted command runs before libcurl changes folder, so the path is given in full.
    const QByteArray command = "MKD " + absolute.toUtf8();
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> commands(
        curl_slist_append(nullptr, command.constData()), &curl_slist_free_all);
    CURL* curl = m_session->begin(m_baseUrl + '/');
    if (curl != nullptr) {
        curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
        curl_easy_setopt(curl, CURLOPT_QUOTE, commands.get());
    }
    return m_session->perform();
}

Result FtpClient::uploadFile(const QString& localPath, const QString& remotePath,
                             const Progress& progress) {
    QFile file(localPath);
    if (!file.open(QIODevice::ReadOnly)) {
        return Result::failure(QStringLiteral("Cannot open %1: %2")
                                   .arg(QDir::toNativeSeparators(localPath), file.errorString()));
    }
    QString absolute;
    if (Result ready = connectedPath(remotePath, absolute); !ready) {
        return ready;
    }
    UploadState state{&file, &progress, &m_abandoned};
    CURL* curl = m_session->begin(m_baseUrl + urlPath(absolute, false));
    if (curl != nullptr) {
        curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(curl, CURLOPT_READFUNCTION, &readChunk);
        curl_easy_setopt(curl, CURLOPT_READDATA, &state);
        curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(file.size()));
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &reportProgress);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &state);
    }
    const Result sent = m_session->perform();
    if (state.readFailed) {
        return Result::failure(QStringLiteral("Cannot read %1: %2")
                                   .arg(QDir::toNativeSeparators(localPath), file.errorString()));
    }
    if (state.cancelled) {
        return Result::failure(QStringLiteral("The upload was cancelled."));
    }
    if (!sent) {
        return sent;
    }
    return checkStoredSize(absolute, file.size());
}

// A server whose disk is full may keep part of a file and still report success; its own count
// of the bytes it holds is the proof.
Result FtpClient::checkStoredSize(const QString& absolute, qint64 expected) {
    qint64 stored = -1;
    const Result asked = remoteSize(absolute, stored);
    if (!asked) {
        return Result::failure(
            QStringLiteral("The server cannot tell the size of the file it received: %1")
                .arg(asked.message()));
    }
    if (stored >= 0 && stored != expected) {
        return Result::failure(
            QStringLiteral("The server kept %1 of the %2 bytes sent.").arg(stored).arg(expected));
    }
    return Result::success();
}

Result FtpClient::remoteSize(const QString& path, qint64& size) {
    size = -1;
    QString absolute;
    if (Result ready = connectedPath(path, absolute); !ready) {
        return ready;
    }
    CURL* curl = m_session->begin(m_baseUrl + urlPath(absolute, false));
    if (curl != nullptr) {
        curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);  // TYPE I and SIZE, no transfer
    }
    const Result asked = m_session->perform();
    curl_off_t length = -1;
    if (asked && curl != nullptr &&
        curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK) {
        size = qint64(length);
    }
    return asked;
}

void FtpClient::disconnect() {
    m_session.reset();
    m_session = std::make_unique<Session>(m_settings, m_timeouts, m_abandoned);
    m_entryFolder.clear();
}

Result FtpClient::testConnection(const FtpSettings& settings, QString* entryFolder,
                                 const FtpTimeouts& timeouts, const QString& folder) {
    FtpClient client(settings, timeouts);
    Result result = client.connect();
    if (result) {
        QStringList lines;
        const QString listed = folder.isEmpty() ? client.entryFolder() : folder;
        result = client.listLines(listed, lines);
        if (!result && !folder.isEmpty()) {
            result = Result::failure(QStringLiteral("Cannot open the folder %1 on the server: %2")
                                         .arg(folder, result.message()));
        }
    }
    if (result && entryFolder != nullptr) {
        *entryFolder = client.entryFolder();
    }
    return result;
}
