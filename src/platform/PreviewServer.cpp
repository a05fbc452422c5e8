#include "platform/PreviewServer.h"

#include <QAbstractHttpServer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QPointer>
#include <QRandomGenerator>
#include <QTcpSocket>

#include <array>
#include <optional>

using Status = QHttpServerResponder::StatusCode;

namespace {

// The queue is checked before each read of at most 64 KiB, so with kQueuedBytes at 256 KiB the
// socket can hold just under 320 KiB.
constexpr qint64 kChunkBytes = 64 * 1024;
// Bytes queued in the socket before the next chunk is read; keeps a big file out of memory.
constexpr qint64 kQueuedBytes = 256 * 1024;

// Four random 32-bit words from the system generator give 16 bytes. Base64url without padding
// turns these into 22 characters that need no escaping in a path.
QString newToken() {
    std::array<quint32, 4> bits{};  // 128 bits
    QRandomGenerator::system()->fillRange(bits.data(), bits.size());
    const QByteArray raw(reinterpret_cast<const char*>(bits.data()), sizeof(bits));
    return QString::fromLatin1(
        raw.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QByteArray contentType(const QString& fileName) {
    static const QHash<QString, QByteArray> types{
        {QStringLiteral("htm"), "text/html; charset=utf-8"},
        {QStringLiteral("html"), "text/html; charset=utf-8"},
        // Our player movies are HTML documents under the movie's file name.
        {QStringLiteral("swf"), "text/html; charset=utf-8"},
        {QStringLiteral("js"), "text/javascript; charset=utf-8"},
        {QStringLiteral("css"), "text/css; charset=utf-8"},
        {QStringLiteral("xml"), "text/xml"},
        {QStringLiteral("json"), "application/json"},
        {QStringLiteral("txt"), "text/plain; charset=utf-8"},
        {QStringLiteral("mp3"), "audio/mpeg"},
        {QStringLiteral("jpg"), "image/jpeg"},
        {QStringLiteral("jpeg"), "image/jpeg"},
        {QStringLiteral("png"), "image/png"},
        {QStringLiteral("gif"), "image/gif"},
        {QStringLiteral("bmp"), "image/bmp"},
        {QStringLiteral("svg"), "image/svg+xml"},
        {QStringLiteral("ico"), "image/x-icon"},
    };
    // The suffix is matched in lower case, so "Intro.HTML" is served as HTML. Any unknown suffix
    // is sent as application/octet-stream.
    return types.value(QFileInfo(fileName).suffix().toLower(), "application/octet-stream");
}

// What a page of a served folder may load: script, style, frames and data from its own folder
// only (another folder of this server is another site); pictures and music also from the web,
// since songs and covers may be remote addresses.
QByteArray securityPolicy(const QByteArray& folderAddress) {
    const QByteArray self = folderAddress;
    return "default-src " + self + "; script-src " + self + " 'unsafe-inline'; style-src " + self +
           " 'unsafe-inline'; img-src " + self + " http: https: data: blob:; media-src " + self +
           " http: https: blob:; font-src " + self + " data:; connect-src " + self +
           "; frame-src " + self + "; object-src 'none'; base-uri 'none'; form-action 'none'";
}

// One byte range of a file, both ends included.
struct ByteRange {
    qint64 first = 0;
    qint64 last = 0;
    qint64 length() const { return last - first + 1; }
};

enum class RangeKind { Whole, Part, Unsatisfiable };

// A single "bytes=a-b", "bytes=a-" or "bytes=-n" range. Several ranges or a header in another
// unit are answered with the whole file, which the standard allows.
RangeKind parseRange(const QByteArray& header, qint64 size, ByteRange& range) {
    // The whole file is the default, so every early return leaves range usable for a 200 answer.
    // For size 0 it is {0, -1}, whose length is 0.
    range = {0, size - 1};
    const QByteArray value = header.trimmed();
    if (!value.startsWith("bytes=") || value.contains(',')) {
        return RangeKind::Whole;
    }
    const QByteArray rangeText = value.mid(6).trimmed();
    const qsizetype dash = rangeText.indexOf('-');
    if (dash < 0) {
        return RangeKind::Whole;
    }
    const QByteArray from = rangeText.left(dash).trimmed();
    const QByteArray to = rangeText.mid(dash + 1).trimmed();
    bool fromOk = false;
    bool toOk = false;
    const qint64 a = from.toLongLong(&fromOk);
    const qint64 b = to.toLongLong(&toOk);
    // For size 1000, "bytes=-200" gives 800-999 and "bytes=-5000" clamps to 0-999. "bytes=-0", or
    // any suffix of an empty file, is unsatisfiable, while an unreadable count falls back to the
    // whole file.
    if (from.isEmpty()) {  // the last b bytes
        if (!toOk || b <= 0 || size == 0) {
            return toOk ? RangeKind::Unsatisfiable : RangeKind::Whole;
        }
        range = {std::max<qint64>(0, size - b), size - 1};
        return RangeKind::Part;
    }
    // A bad start, or an end before the start such as "bytes=5-3", is ignored rather than refused.
    if (!fromOk || a < 0 || (!to.isEmpty() && (!toOk || b < a))) {
        return RangeKind::Whole;
    }
    if (a >= size) {
        return RangeKind::Unsatisfiable;
    }
    // For size 1000, "bytes=500-" gives 500-999 and "bytes=900-2000" clamps to 900-999;
    // "bytes=1000-" was already unsatisfiable above.
    range = {a, to.isEmpty() ? size - 1 : std::min(b, size - 1)};
    return RangeKind::Part;
}

// Decodes the path of a request once and splits it into the token and the names below it.
// Anything that could step out of a folder or smuggle a separator is refused: "." and ".."
// (also encoded), encoded slashes and backslashes, backslashes, NUL and control characters.
std::optional<QStringList> requestNames(const QUrl& url) {
    // Encoded slashes, backslashes and NUL are checked before decoding, since afterwards they
    // cannot be told from real ones. The lower-case copy catches "%2F" and "%2f" alike.
    const QByteArray encoded = url.path(QUrl::FullyEncoded).toLatin1();
    const QByteArray lower = encoded.toLower();
    if (!encoded.startsWith('/') || lower.contains("%2f") || lower.contains("%5c") ||
        lower.contains("%00") || encoded.contains('\\')) {
        return std::nullopt;
    }
    // The path is decoded once only, so "%252e" becomes the literal name "%2e" and not a dot.
    const QString path = QString::fromUtf8(QByteArray::fromPercentEncoding(encoded));
    for (const QChar c : path) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || c == QLatin1Char('\\')) {
            return std::nullopt;
        }
    }
    // "/tok/a/b.html" gives ["tok", "a", "b.html"]. A trailing slash leaves an empty last name,
    // which respond later rejects because it resolves to the folder itself.
    const QStringList names = path.mid(1).split(QLatin1Char('/'));
    for (const QString& name : names) {
        if (name == QLatin1String(".") || name == QLatin1String("..")) {
            return std::nullopt;
        }
    }
    return names;
}

bool hostIsOurs(const QByteArray& host, quint16 port) {
    const QByteArray lower = host.trimmed().toLower();
    const QByteArray suffix = ':' + QByteArray::number(port);
    return lower == "127.0.0.1" + suffix || lower == "localhost" + suffix;
}

// Streams a file into a socket a chunk at a time as the socket drains, so a file of any size
// costs a few hundred kilobytes. Lives as a child of the socket and ends with it.
class FileSender : public QObject {
public:
    // Owns the open file and is a child of the socket, so it is deleted with the socket if the
    // client leaves early.
    FileSender(std::unique_ptr<QFile> file, ByteRange range, QTcpSocket* socket)
        : QObject(socket), m_file(std::move(file)), m_left(range.length()), m_socket(socket) {
        m_file->seek(range.first);
        connect(socket, &QTcpSocket::bytesWritten, this, &FileSender::pump);
        connect(socket, &QTcpSocket::disconnected, this, &QObject::deleteLater);
        pump();
    }

private:
    void pump() {
        // Stops reading once 256 KiB wait in the socket, and resumes on the next bytesWritten.
        while (m_left > 0 && m_socket->bytesToWrite() < kQueuedBytes) {
            const QByteArray chunk = m_file->read(std::min(kChunkBytes, m_left));
            if (chunk.isEmpty()) {  // the file shrank or failed: the client sees a short body
                m_socket->abort();
                return;
            }
            m_left -= chunk.size();
            m_socket->write(chunk);
        }
        if (m_left == 0) {
            deleteLater();
        }
    }

    std::unique_ptr<QFile> m_file;
    qint64 m_left;
    QTcpSocket* m_socket;
};

// Sends the status line and headers with no body, so a FileSender can then write the body straight
// to the socket. Content-Length must already be among the headers.
void writeHead(QHttpServerResponder& responder, Status status,
               const QList<std::pair<QByteArray, QByteArray>>& headers) {
    responder.writeStatusLine(status);
    for (const auto& [name, value] : headers) {
        responder.writeHeader(name, value);
    }
    responder.writeBody("", 0);  // ends the head
}

// A refusal has no body, so a page that asked for a missing movie stays empty.
void refuse(QHttpServerResponder& responder, Status status) {
    responder.write(QByteArray(),
                    {{"Content-Type", "text/plain"},
                     {"Cache-Control", "no-store"},
                     {"X-Content-Type-Options", "nosniff"}},
                    status);
}

}  // namespace

// Passes every request, routed or not, to PreviewServer::respond. The friend declaration gives
// respond access to Listener's members such as makeResponder.
class PreviewServer::Listener : public QAbstractHttpServer {
public:
    explicit Listener(PreviewServer& owner) : m_owner(owner) {}

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override {
        m_owner.respond(request, socket);
        return true;
    }
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override {
        m_owner.respond(request, socket);
    }

private:
    friend class PreviewServer;
    PreviewServer& m_owner;
};

PreviewServer::PreviewServer(QObject* parent) : QObject(parent) {}

PreviewServer::~PreviewServer() = default;

// The QPointer turns null when the application object deletes the server, so a later call builds a
// fresh one with no tokens.
PreviewServer& PreviewServer::shared() {
    static QPointer<PreviewServer> server;
    if (server.isNull()) {
        server = new PreviewServer(QCoreApplication::instance());
    }
    return *server;
}

bool PreviewServer::ensureListening() {
    if (m_port != 0) {
        return true;
    }
    m_listener = std::make_unique<Listener>(*this);
    // Port 0 lets the system choose a free port; listen returns the chosen one, or 0 on failure.
    // In that case the listener is dropped so a later call can try again.
    m_port = m_listener->listen(QHostAddress::LocalHost, 0);
    if (m_port == 0) {
        m_error = QStringLiteral("The preview server cannot listen on 127.0.0.1.");
        m_listener.reset();
        return false;
    }
    return true;
}

QUrl PreviewServer::serveFolder(const QString& folder) {
    // The canonical path resolves links and "..", so one folder reached by different paths keeps
    // one token. It is empty when the folder does not exist.
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    if (canonical.isEmpty() || !QFileInfo(canonical).isDir()) {
        m_error =
            QStringLiteral("The folder %1 does not exist.").arg(QDir::toNativeSeparators(folder));
        return {};
    }
    if (!ensureListening()) {
        return {};
    }
    // A folder served before gets its old token, so addresses already handed out stay valid.
    QString token = m_tokenOfFolder.value(canonical);
    if (token.isEmpty()) {
        token = newToken();
        m_tokenOfFolder.insert(canonical, token);
        m_folderOfToken.insert(token, canonical);
    }
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(QStringLiteral("127.0.0.1"));
    url.setPort(m_port);
    url.setPath(QLatin1Char('/') + token + QLatin1Char('/'));
    return url;
}

QUrl PreviewServer::addressOf(const QString& filePath) {
    const QFileInfo file(filePath);
    const QUrl folder = serveFolder(file.absolutePath());
    if (!folder.isValid()) {
        return {};
    }
    // The name is percent-encoded first, so "a b#1.html" becomes "a%20b%231.html". A colon in the
    // name is encoded too and cannot be read as a scheme when resolved against the folder.
    return folder.resolved(QUrl(QString::fromLatin1(QUrl::toPercentEncoding(file.fileName()))));
}

QString PreviewServer::tokenOf(const QUrl& url) const {
    if (m_port == 0 || url.scheme() != QLatin1String("http") || url.port() != m_port ||
        (url.host() != QLatin1String("127.0.0.1") && url.host() != QLatin1String("localhost"))) {
        return {};
    }
    // For "/tok/page.html" the token is "tok". A path with no second slash, or an unknown token,
    // gives an empty string.
    const QString path = url.path();
    const qsizetype end = path.indexOf(QLatin1Char('/'), 1);
    const QString token = end < 0 ? QString() : path.mid(1, end - 1);
    return m_folderOfToken.contains(token) ? token : QString();
}

void PreviewServer::respond(const QHttpServerRequest& request, QTcpSocket* socket) {
    QHttpServerResponder responder = Listener::makeResponder(request, socket);
    const auto method = request.method();
    if (method != QHttpServerRequest::Method::Get && method != QHttpServerRequest::Method::Head) {
        responder.write(QByteArray(), {{"Allow", "GET, HEAD"}, {"Cache-Control", "no-store"}},
                        Status::MethodNotAllowed);
        return;
    }
    if (!hostIsOurs(request.value("Host"), m_port)) {
        refuse(responder, Status::Forbidden);
        return;
    }
    const std::optional<QStringList> names = requestNames(request.url());
    if (!names) {
        refuse(responder, Status::BadRequest);
        return;
    }
    // The first name is the token, and an unknown one gives an empty root. Fewer than two names
    // means the address lacked the slash after the token.
    const QString root = m_folderOfToken.value(names->value(0));
    if (root.isEmpty() || names->size() < 2) {
        refuse(responder, Status::NotFound);
        return;
    }
    // The file after links are resolved must still lie inside the folder; folders get no listing.
    const QString wanted = root + QLatin1Char('/') + names->mid(1).join(QLatin1Char('/'));
    const QFileInfo info(wanted);
    const QString real = info.canonicalFilePath();
    // Comparing with root plus "/" keeps a sibling such as "/data2" from passing for "/data". It
    // also rejects the folder itself.
    if (real.isEmpty() || !real.startsWith(root + QLatin1Char('/')) || !QFileInfo(real).isFile()) {
        refuse(responder, Status::NotFound);
        return;
    }
    auto file = std::make_unique<QFile>(real);
    if (!file->open(QIODevice::ReadOnly)) {
        refuse(responder, Status::Forbidden);
        return;
    }
    const qint64 size = file->size();
    ByteRange range;
    const RangeKind kind = parseRange(request.value("Range"), size, range);
    // Built from the Host the browser used, which was checked above, so the policy names the
    // page's own origin, whether localhost or 127.0.0.1.
    const QByteArray folderAddress =
        "http://" + request.value("Host").trimmed() + '/' + names->value(0).toLatin1() + '/';
    QList<std::pair<QByteArray, QByteArray>> headers{
        {"Content-Type", contentType(real)},
        {"Accept-Ranges", "bytes"},
        {"Cache-Control", "no-store"},
        {"X-Content-Type-Options", "nosniff"},
        {"Referrer-Policy", "no-referrer"},
        {"Content-Security-Policy", securityPolicy(folderAddress)},
    };
    if (kind == RangeKind::Unsatisfiable) {
        responder.write(QByteArray(),
                        {{"Content-Range", "bytes */" + QByteArray::number(size)},
                         {"Cache-Control", "no-store"}},
                        Status::RequestRangeNotSatisfiable);
        return;
    }
    const bool partial = kind == RangeKind::Part;
    const qint64 length = size == 0 ? 0 : range.length();
    headers.append({"Content-Length", QByteArray::number(length)});
    if (partial) {
        headers.append({"Content-Range", "bytes " + QByteArray::number(range.first) + '-' +
                                             QByteArray::number(range.last) + '/' +
                                             QByteArray::number(size)});
    }
    writeHead(responder, partial ? Status::PartialContent : Status::Ok, headers);
    // HEAD gets the same headers without a body. For GET, the sender takes over the file and frees
    // itself at the end or with the socket.
    if (method == QHttpServerRequest::Method::Get && length > 0) {
        new FileSender(std::move(file), range, socket);
    }
}

#include "moc_PreviewServer.cpp"
