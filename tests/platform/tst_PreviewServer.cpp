// The preview server over real sockets on 127.0.0.1: what it serves, and everything it refuses,
// sent as raw requests so that no client library tidies a hostile path first.
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTest>

#include "TestMain.h"
#include "platform/PreviewServer.h"

namespace {

// One reply as seen on the wire: header names are lower-cased on insert so lookups like
// "content-length" match whatever case the server uses. bodyBytes counts every body byte even when
// body is not kept. complete is true only if the head arrived and, except for HEAD, the full
// announced Content-Length did too, within the wait.
struct Reply {
    int status = 0;
    QMap<QByteArray, QByteArray> headers;  // names in lower case
    QByteArray body;
    qint64 bodyBytes = 0;
    bool complete = false;
};

// Sends `head` as it stands and reads one reply. The body is kept only when asked, so a big
// file can be counted without being held; `peakRssKb` samples this process meanwhile.
Reply exchange(quint16 port, const QByteArray& head, bool keepBody = true,
               qint64* peakRssKb = nullptr);

qint64 residentKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return 0;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) {
            // A line such as "VmRSS:   12345 kB" loses its 6-character tag, is trimmed, and its
            // first space-separated word gives 12345; 0 is returned when the file cannot be opened
            // or has no such line.
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
        }
    }
    return 0;
}

// All parsing happens in the readyRead handler as chunks arrive: the head is buffered until the
// blank line, then each later chunk counts as body. The socket lives only for this call, so every
// exchange opens a fresh connection.
Reply exchange(quint16 port, const QByteArray& head, bool keepBody, qint64* peakRssKb) {
    Reply reply;
    QTcpSocket socket;
    QByteArray pending;
    bool headDone = false;
    // Stays -1 when the reply has no Content-Length, and then a GET can only end by running out
    // the wait, leaving complete false.
    qint64 expected = -1;
    QObject::connect(&socket, &QTcpSocket::readyRead, &socket, [&] {
        QByteArray data = socket.readAll();
        // Sampled on every chunk, so the peak reflects memory while the body is still streaming
        // in.
        if (peakRssKb != nullptr) {
            *peakRssKb = std::max(*peakRssKb, residentKb());
        }
        if (!headDone) {
            pending += data;
            // The head ends at the first empty line; until it has fully arrived, keep buffering
            // and wait for more data.
            const qsizetype end = pending.indexOf("\r\n\r\n");
            if (end < 0) {
                return;
            }
            // Splitting on '\n' leaves a '\r' on each line, which trimmed() removes from header
            // names and values; the status is the second space-separated word of the first line.
            const QList<QByteArray> lines = pending.left(end).split('\n');
            reply.status = lines.value(0).split(' ').value(1).toInt();
            for (qsizetype i = 1; i < lines.size(); ++i) {
                const qsizetype colon = lines.at(i).indexOf(':');
                reply.headers.insert(lines.at(i).left(colon).trimmed().toLower(),
                                     lines.at(i).mid(colon + 1).trimmed());
            }
            expected = reply.headers.value("content-length", "-1").toLongLong();
            // Bytes that came in the same chunk after the blank line already belong to the body,
            // so they fall through to be counted below.
            data = pending.mid(end + 4);
            headDone = true;
        }
        reply.bodyBytes += data.size();
        if (keepBody) {
            reply.body += data;
        }
    });
    socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    socket.write(head);
    // A HEAD reply announces a length but carries no body, so its wait ends with the head alone.
    const bool isHead = head.startsWith("HEAD ");
    // qWaitFor runs the event loop, which is what lets readyRead fire at all; the wait is capped
    // at 60000 ms.
    reply.complete = QTest::qWaitFor(
        [&] { return headDone && (isHead || (expected >= 0 && reply.bodyBytes >= expected)); },
        60000);
    if (isHead) {
        QTest::qWait(200);  // a body sent after a HEAD head would arrive by now
    }
    return reply;
}

QByteArray get(quint16 port, const QByteArray& target, const QByteArray& extra = {}) {
    return "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port) + "\r\n" +
           extra + "\r\n";
}

// Written only to files outside folder a, so any reply body that contains it came from a file
// outside the requested folder.
const QByteArray kSecret = "SECRET-OUTSIDE-THE-FOLDER";

}  // namespace

class TestPreviewServer : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void refusesWhatLiesOutsideTheFolder_data();
    void refusesWhatLiesOutsideTheFolder();
    void servesFilesWithTheirTypes_data();
    void servesFilesWithTheirTypes();
    void answersByteRanges_data();
    void answersByteRanges();
    void answersHeadWithoutBody();
    void streamsABigFileInLittleMemory();
    void keepsOneAddressPerFolder();

private:
    // Data rows carry "{A}" and "{B}" because the tokens only exist once init has served the
    // folders; this swaps in the real tokens.
    QByteArray fill(QByteArray target) const;

    std::unique_ptr<ScratchFolder> m_scratch;
    std::unique_ptr<PreviewServer> m_server;
    QByteArray m_tokenA;
    QByteArray m_tokenB;
};

// Each test gets a fresh layout: the scratch root holds outside.txt with the secret and is never
// served itself; folder a holds inside.txt, sub/x.txt and two links; folder b holds its own file.
// Only a and b are served, each under its own token.
void TestPreviewServer::init() {
    m_scratch = std::make_unique<ScratchFolder>();
    m_scratch->write(QStringLiteral("outside.txt"), kSecret);
    m_scratch->write(QStringLiteral("a/inside.txt"), "inside");
    m_scratch->write(QStringLiteral("a/sub/x.txt"), "x");
    m_scratch->write(QStringLiteral("b/b.txt"), "folder b " + kSecret);
    const QString a = m_scratch->path() + QStringLiteral("a/");
    // Both links sit inside a but resolve outside it: link.txt to the secret file, up to the
    // scratch root.
    QVERIFY(QFile::link(m_scratch->path() + QStringLiteral("outside.txt"),
                        a + QStringLiteral("link.txt")));
    QVERIFY(QFile::link(m_scratch->path(), a + QStringLiteral("up")));
    m_server = std::make_unique<PreviewServer>();
    const QUrl urlA = m_server->serveFolder(a);
    const QUrl urlB = m_server->serveFolder(m_scratch->path() + QStringLiteral("b"));
    // serveFolder signals failure with an invalid URL and leaves the reason in errorString.
    QVERIFY2(urlA.isValid() && urlB.isValid(), qPrintable(m_server->errorString()));
    m_tokenA = m_server->tokenOf(urlA).toLatin1();
    m_tokenB = m_server->tokenOf(urlB).toLatin1();
}

void TestPreviewServer::cleanup() {
    // The server is destroyed before the folder it serves is removed.
    m_server.reset();
    m_scratch.reset();
}

QByteArray TestPreviewServer::fill(QByteArray target) const {
    return target.replace("{A}", m_tokenA).replace("{B}", m_tokenB);
}

// Statuses as the rows expect them: 400 when a path segment decodes to a dot-dot, a slash, a
// backslash or NUL; 404 when a name simply has no file inside the token's folder, including links
// leading out, folders and unknown tokens; 403 for a Host that is not the server's own address and
// port; 405 for POST, PUT and DELETE.
void TestPreviewServer::refusesWhatLiesOutsideTheFolder_data() {
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<QByteArray>("host");  // "ok" for the server's own
    QTest::addColumn<int>("status");

    // Rows default to GET with the correct Host header.
    const auto row = [](const char* name, const char* target, int status,
                        const char* method = "GET", const char* host = "ok") {
        QTest::newRow(name) << QByteArray(method) << QByteArray(target) << QByteArray(host)
                            << status;
    };
    row("dot dot", "/{A}/../outside.txt", 400);
    row("encoded dot dot", "/{A}/%2e%2e/outside.txt", 400);
    row("encoded dot dot and slash", "/{A}/%2E%2E%2Foutside.txt", 400);
    row("encoded slash", "/{A}/..%2foutside.txt", 400);
    row("encoded backslash", "/{A}/..%5coutside.txt", 400);
    row("backslash", "/{A}/..\\outside.txt", 400);
    row("nul", "/{A}/inside.txt%00.png", 400);
    row("encoded absolute path", "/{A}/%2fetc%2fpasswd", 400);
    row("absolute path", "/etc/passwd", 404);
    row("double slash", "/{A}//etc/passwd", 404);
    // "%25" decodes once to "%", leaving a literal folder named "%2e%2e" that does not exist, so
    // it is a missing name rather than a refused one.
    row("double encoding stays a name", "/{A}/%252e%252e/outside.txt", 404);
    row("wrong token", "/AAAAAAAAAAAAAAAAAAAAAA/inside.txt", 404);
    row("no token", "/inside.txt", 404);
    row("file of another folder", "/{A}/b.txt", 404);
    // A dot-dot is refused before the other folder's token could ever be looked up.
    row("other folder through dot dot", "/{A}/../{B}/b.txt", 400);
    row("link to a file outside", "/{A}/link.txt", 404);
    row("link to a folder above", "/{A}/up/outside.txt", 404);
    row("folder", "/{A}/sub/", 404);
    row("folder without slash", "/{A}/sub", 404);
    row("root of a token", "/{A}/", 404);
    // "{port}" is replaced with the real port, so only the host name is wrong.
    row("foreign host", "/{A}/inside.txt", 403, "GET", "evil.example:{port}");
    // Right address, wrong port.
    row("other port", "/{A}/inside.txt", 403, "GET", "127.0.0.1:1");
    // An empty value means no Host header is sent at all.
    row("no host", "/{A}/inside.txt", 403, "GET", "");
    row("post", "/{A}/inside.txt", 405, "POST");
    row("put", "/{A}/inside.txt", 405, "PUT");
    row("delete", "/{A}/inside.txt", 405, "DELETE");
}

void TestPreviewServer::refusesWhatLiesOutsideTheFolder() {
    QFETCH(QByteArray, method);
    QFETCH(QByteArray, target);
    QFETCH(QByteArray, host);
    QFETCH(int, status);
    const QByteArray port = QByteArray::number(m_server->port());
    QByteArray head = method + ' ' + fill(target) + " HTTP/1.1\r\n";
    if (host == "ok") {
        head += "Host: 127.0.0.1:" + port + "\r\n";
    } else if (!host.isEmpty()) {
        head += "Host: " + host.replace("{port}", port) + "\r\n";
    }
    // Non-GET requests carry a real body with its Content-Length; the last check below confirms
    // inside.txt still holds "inside", so no write reached the file.
    const QByteArray body = "overwritten";
    if (method != "GET") {
        head += "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
    } else {
        head += "\r\n";
    }
    const Reply reply = exchange(m_server->port(), head);
    QVERIFY(reply.complete);
    QCOMPARE(reply.status, status);
    // Whatever the status, no refused reply may include the secret in its body.
    QVERIFY(!reply.body.contains(kSecret));
    QCOMPARE(readAll(m_scratch->path() + QStringLiteral("a/inside.txt")), QByteArray("inside"));
}

// Types follow the extension regardless of case ("Page.HTML"); .swf is served as HTML, anything
// unknown as octet-stream, and names with spaces or non-ASCII letters live in subfolders.
void TestPreviewServer::servesFilesWithTheirTypes_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("type");
    QTest::newRow("htm") << "page.htm" << QByteArray("text/html; charset=utf-8");
    QTest::newRow("html") << "Page.HTML" << QByteArray("text/html; charset=utf-8");
    QTest::newRow("movie") << "mp3player.swf" << QByteArray("text/html; charset=utf-8");
    QTest::newRow("js") << "brelplayer.js" << QByteArray("text/javascript; charset=utf-8");
    QTest::newRow("css") << "brelplayer.css" << QByteArray("text/css; charset=utf-8");
    QTest::newRow("xml") << "mp3player.xml" << QByteArray("text/xml");
    QTest::newRow("json") << "data.json" << QByteArray("application/json");
    QTest::newRow("mp3") << "radio/My Song 1.mp3" << QByteArray("audio/mpeg");
    QTest::newRow("jpg") << "images/cover.jpg" << QByteArray("image/jpeg");
    QTest::newRow("png") << "p.png" << QByteArray("image/png");
    QTest::newRow("gif") << "p.gif" << QByteArray("image/gif");
    QTest::newRow("svg") << "p.svg" << QByteArray("image/svg+xml");
    QTest::newRow("unknown") << "notes.bin" << QByteArray("application/octet-stream");
    QTest::newRow("non-ASCII name") << "radio/Ünïcødé ♫.mp3" << QByteArray("audio/mpeg");
}

void TestPreviewServer::servesFilesWithTheirTypes() {
    QFETCH(QString, name);
    QFETCH(QByteArray, type);
    const QByteArray content = "content of " + name.toUtf8();
    m_scratch->write(QStringLiteral("a/") + name, content);
    // addressOf maps a file path to its URL; removing scheme and authority leaves the encoded
    // path, so spaces and non-ASCII letters reach the server percent-encoded exactly as it wrote
    // them.
    const QUrl url = m_server->addressOf(m_scratch->path() + QStringLiteral("a/") + name);
    QVERIFY(url.toString().startsWith(QStringLiteral("http://127.0.0.1:")));
    const Reply reply =
        exchange(m_server->port(),
                 get(m_server->port(), url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority)));
    QCOMPARE(reply.status, 200);
    QCOMPARE(reply.headers.value("content-type"), type);
    QCOMPARE(reply.headers.value("cache-control"), QByteArray("no-store"));
    QCOMPARE(reply.headers.value("accept-ranges"), QByteArray("bytes"));
    QCOMPARE(reply.body, content);
}

void TestPreviewServer::answersByteRanges_data() {
    QTest::addColumn<QByteArray>("range");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("contentRange");
    QTest::addColumn<qint64>("first");
    QTest::addColumn<qint64>("length");
    QTest::newRow("start") << QByteArray("bytes=0-9") << 206 << QByteArray("bytes 0-9/1000")
                           << qint64(0) << qint64(10);
    QTest::newRow("middle") << QByteArray("bytes=500-755") << 206
                            << QByteArray("bytes 500-755/1000") << qint64(500) << qint64(256);
    QTest::newRow("open end") << QByteArray("bytes=990-") << 206 << QByteArray("bytes 990-999/1000")
                              << qint64(990) << qint64(10);
    QTest::newRow("suffix") << QByteArray("bytes=-5") << 206 << QByteArray("bytes 995-999/1000")
                            << qint64(995) << qint64(5);
    QTest::newRow("end past the file")
        << QByteArray("bytes=998-5000") << 206 << QByteArray("bytes 998-999/1000") << qint64(998)
        << qint64(2);
    QTest::newRow("beyond the file")
        << QByteArray("bytes=5000-") << 416 << QByteArray("bytes */1000") << qint64(0) << qint64(0);
    QTest::newRow("several ranges give all")
        << QByteArray("bytes=0-0,5-6") << 200 << QByteArray() << qint64(0) << qint64(1000);
    QTest::newRow("other unit gives all")
        << QByteArray("items=0-3") << 200 << QByteArray() << qint64(0) << qint64(1000);
}

void TestPreviewServer::answersByteRanges() {
    QFETCH(QByteArray, range);
    QFETCH(int, status);
    QFETCH(QByteArray, contentRange);
    QFETCH(qint64, first);
    QFETCH(qint64, length);
    QByteArray bytes;
    // Values cycle with period 251, so a slice taken from an offset off by fewer than 251 bytes
    // would not compare equal.
    for (int i = 0; i < 1000; ++i) {
        bytes += char(i % 251);
    }
    m_scratch->write(QStringLiteral("a/song.mp3"), bytes);
    const Reply reply = exchange(
        m_server->port(), get(m_server->port(), fill("/{A}/song.mp3"), "Range: " + range + "\r\n"));
    QCOMPARE(reply.status, status);
    QCOMPARE(reply.headers.value("content-range"), contentRange);
    // For the 416 row, mid(0, 0) expects an empty body.
    QCOMPARE(reply.body, bytes.mid(first, length));
}

void TestPreviewServer::answersHeadWithoutBody() {
    m_scratch->write(QStringLiteral("a/song.mp3"), QByteArray(1234, 'x'));
    // Host "localhost" with the right port is accepted just like 127.0.0.1.
    const Reply reply = exchange(m_server->port(),
                                 "HEAD " + fill("/{A}/song.mp3") + " HTTP/1.1\r\nHost: localhost:" +
                                     QByteArray::number(m_server->port()) + "\r\n\r\n");
    QCOMPARE(reply.status, 200);
    QCOMPARE(reply.headers.value("content-length"), QByteArray("1234"));
    QCOMPARE(reply.bodyBytes, qint64(0));
}

// The server runs inside this test process, so its resident size covers both sending and
// receiving. 100 MiB is 104857600 bytes; the body is counted but not kept, and the peak is sampled
// on each chunk.
void TestPreviewServer::streamsABigFileInLittleMemory() {
    const qint64 size = 100 * 1024 * 1024;
    QFile big(m_scratch->path() + QStringLiteral("a/big.mp3"));
    QVERIFY(big.open(QIODevice::WriteOnly));
    QVERIFY(big.resize(size));  // sparse: costs no disk
    big.close();
    const qint64 before = residentKb();
    qint64 peak = before;
    const Reply reply =
        exchange(m_server->port(), get(m_server->port(), fill("/{A}/big.mp3")), false, &peak);
    QVERIFY(reply.complete);
    QCOMPARE(reply.status, 200);
    QCOMPARE(reply.bodyBytes, size);
    // Reading the whole file into memory would add 100 MB.
    QVERIFY2(peak - before < 30 * 1024,
             qPrintable(QStringLiteral("resident memory grew by %1 kB").arg(peak - before)));
}

// A trailing slash does not create a second address; tokens are distinct per folder and drawn from
// the URL-safe base64 alphabet; serving another folder reuses the same port; a missing folder
// yields an invalid URL with an error text; shared() hands back one object every call.
void TestPreviewServer::keepsOneAddressPerFolder() {
    const QString a = m_scratch->path() + QStringLiteral("a");
    QCOMPARE(m_server->serveFolder(a + QLatin1Char('/')), m_server->serveFolder(a));
    QCOMPARE(m_tokenA.size(), 22);  // 128 bits, URL-safe base64
    QVERIFY(m_tokenA != m_tokenB);
    QVERIFY(QRegularExpression(QStringLiteral("^[A-Za-z0-9_-]{22}$"))
                .match(QString::fromLatin1(m_tokenA))
                .hasMatch());
    const quint16 port = m_server->port();
    m_server->serveFolder(m_scratch->path() + QStringLiteral("a/sub"));
    QCOMPARE(m_server->port(), port);
    QVERIFY(!m_server->serveFolder(m_scratch->path() + QStringLiteral("missing")).isValid());
    QVERIFY(!m_server->errorString().isEmpty());
    QCOMPARE(&PreviewServer::shared(), &PreviewServer::shared());
}

BREL_TEST_GUILESS_MAIN(TestPreviewServer)
#include "tst_PreviewServer.moc"
