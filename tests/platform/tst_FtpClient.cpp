/*
 * Exercises FtpClient against a LocalFtpServer started in the test. It covers settings parsing,
 * passive and active transfers, login errors, MLSD and LIST listings, folder creation, bounded
 * downloads, and uploads with progress and cancelling. It also checks how quickly calls fail when
 * nothing listens, when the server stays silent, is paused or is killed, and when a client is
 * abandoned from another thread. ParseUnixListing is also checked directly on hand-written LIST
 * lines. Most tests start a fresh server over a scratch root and compare what the client reports
 * with the files on disk.
 */
#include <QElapsedTimer>
#include <QTcpServer>
#include <QtTest>
#include <algorithm>
#include <chrono>
#include <thread>

#include "LocalFtpServer.h"
#include "TestMain.h"
#include "platform/FtpClient.h"

namespace {

// A name with umlauts, an en dash and a music symbol, to check that names survive encoding in both
// directions.
const QString kNonAscii = QStringLiteral("Übersicht – März ♪.txt");

// The server's listing order is not fixed, so entries are compared after sorting by name.
QList<FtpEntry> sorted(QList<FtpEntry> entries) {
    std::sort(entries.begin(), entries.end(),
              [](const FtpEntry& a, const FtpEntry& b) { return a.name < b.name; });
    return entries;
}

// A port on 127.0.0.1 with nothing listening on it.
int closedPort() {
    // Listens on a port the system picks, then closes it, so that port was free and nothing
    // listens there now; 0 when listening fails.
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost)) {
        return 0;
    }
    const int port = probe.serverPort();
    probe.close();
    return port;
}

}  // namespace

class TestFtpClient : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Anything that is not a number from 1 to 65535 falls back to the FTP default 21. Letters,
    // empty, 0 and 99999 all give 21, while 65535 is kept.
    void portText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("port");
        QTest::newRow("number") << QStringLiteral("2121") << 2121;
        QTest::newRow("letters") << QStringLiteral("ftp") << 21;
        QTest::newRow("empty") << QString() << 21;
        QTest::newRow("zero") << QStringLiteral("0") << 21;
        QTest::newRow("too big") << QStringLiteral("99999") << 21;
        QTest::newRow("highest") << QStringLiteral("65535") << 65535;
    }
    void portText() {
        QFETCH(QString, text);
        QFETCH(int, port);
        FtpSettings settings;
        settings.portText = text;
        QCOMPARE(settings.port(), port);
    }

    // The server refuses the other kind of data connection, so a row passes only when the
    // client really uses the mode the settings ask for.
    void transferMode_data() {
        QTest::addColumn<QString>("serverAccepts");
        QTest::addColumn<QString>("transferMode");
        QTest::addColumn<bool>("works");
        QTest::newRow("passive") << QStringLiteral("passive") << QStringLiteral("passive") << true;
        QTest::newRow("active") << QStringLiteral("active") << QStringLiteral("active") << true;
        QTest::newRow("active refused")
            << QStringLiteral("passive") << QStringLiteral("active") << false;
        QTest::newRow("passive refused")
            << QStringLiteral("active") << QStringLiteral("passive") << false;
        // Only the exact text "passive" selects passive mode. "Passive" with a capital is treated
        // as active, and the server that accepts only active confirms it.
        QTest::newRow("not exactly passive is active")
            << QStringLiteral("active") << QStringLiteral("Passive") << true;
    }
    void transferMode() {
        QFETCH(QString, serverAccepts);
        QFETCH(QString, transferMode);
        QFETCH(bool, works);
        ScratchFolder root;
        LocalFtpServer::Options options;
        options.only = serverAccepts;
        LocalFtpServer server(root.path(), options);
        START_SERVER(server);
        // A working connection lands in the root folder "/"; a failed one must carry a non-empty
        // message.
        const ResultOf<QString> result =
            FtpClient::testConnection(server.settings(transferMode)).entryFolder;
        QVERIFY2(result.ok() == works, qPrintable(result.message()));
        if (works) {
            QCOMPARE(result.value(), QStringLiteral("/"));
        } else {
            QVERIFY(!result.message().isEmpty());
        }
    }

    void wrongPasswordIsRefusedWithTheServersReason() {
        ScratchFolder root;
        LocalFtpServer server(root.path());
        START_SERVER(server);
        FtpSettings settings = server.settings();
        settings.password = QStringLiteral("wrong");
        const FtpClient::ConnectionTest test = FtpClient::testConnection(settings);
        QVERIFY(!test.entryFolder.ok());
        // The client passes on the server's 530 reply word for word after its own prefix.
        QCOMPARE(test.entryFolder.message(),
                 QStringLiteral("Login denied: 530 Authentication failed."));
        // A refused login over plain FTP raises no trust question.
        QVERIFY(test.issue == FtpClient::TrustIssue::None);
    }

    void listsFoldersAndOddNames_data() {
        QTest::addColumn<bool>("machineListing");
        QTest::addColumn<QString>("transferMode");
        QTest::newRow("MLSD passive") << true << QStringLiteral("passive");
        QTest::newRow("MLSD active") << true << QStringLiteral("active");
        QTest::newRow("LIST passive") << false << QStringLiteral("passive");
        QTest::newRow("LIST active") << false << QStringLiteral("active");
    }
    void listsFoldersAndOddNames() {
        QFETCH(bool, machineListing);
        QFETCH(QString, transferMode);
        ScratchFolder root;
        // Two blanks in a row, non-ASCII letters and a folder name with a blank check that names
        // are kept exactly, not split or trimmed.
        root.write(QStringLiteral("a  file.txt"), "x");
        root.write(kNonAscii, "x");
        root.write(QStringLiteral("sub dir/inner.mp3"), "x");
        LocalFtpServer::Options options;
        options.machineListing = machineListing;
        LocalFtpServer server(root.path(), options);
        START_SERVER(server);
        FtpClient client(server.settings(transferMode));

        const ResultOf<QList<FtpEntry>> entries = client.listFolder(QStringLiteral("/"));
        QVERIFY2(entries.ok(), "root");
        const QList<FtpEntry> expected{{QStringLiteral("a  file.txt"), false},
                                       {QStringLiteral("sub dir"), true},
                                       {kNonAscii, false}};
        QCOMPARE(sorted(entries.value()), expected);

        // A path without a leading slash is accepted and lists the subfolder below the entry
        // folder "/".
        const ResultOf<QList<FtpEntry>> inner = client.listFolder(QStringLiteral("sub dir"));
        QVERIFY2(inner.ok(), "relative subfolder");
        QCOMPARE(inner.value(), (QList<FtpEntry>{{QStringLiteral("inner.mp3"), false}}));

        // listNames gives bare names, files and folders alike; the order is again not fixed, hence
        // the sort.
        ResultOf<QStringList> names = client.listNames(QStringLiteral("/"));
        QVERIFY(names.ok());
        names.value().sort();
        QCOMPARE(names.value(), (QStringList{QStringLiteral("a  file.txt"),
                                             QStringLiteral("sub dir"), kNonAscii}));
        // listLines returns raw listing lines. A trailing slash on the path is accepted, and the
        // line ends in the file name.
        const ResultOf<QStringList> lines = client.listLines(QStringLiteral("/sub dir/"));
        QVERIFY(lines.ok());
        QCOMPARE(lines.value().size(), 1);
        QVERIFY(lines.value().first().endsWith(QStringLiteral(" inner.mp3")));

        // A missing folder fails with the server's 550 reply in the message.
        const ResultOf<QList<FtpEntry>> missing = client.listFolder(QStringLiteral("/no such"));
        QVERIFY(!missing.ok());
        QVERIFY2(missing.message().contains(QStringLiteral("550")), qPrintable(missing.message()));
    }

    void unixListingLines_data() {
        QTest::addColumn<QByteArray>("listing");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("isFolder");
        QTest::newRow("folder, inner blanks kept")
            << QByteArray("drwxr-xr-x   2 ann  www   4096 Mar  1 09:30 my  songs\r\n")
            << QStringLiteral("my  songs") << true;
        // The "total" line is skipped, and a year in place of the time still parses.
        QTest::newRow("file with a year")
            << QByteArray("total 8\r\n-rw-r--r--   1 ann  www  512 Dec 12  2023 a.mp3\r\n")
            << QStringLiteral("a.mp3") << false;
        // Without a group column, the name may contain text that looks like a date. The parser
        // must still take "Jan 5 notes.txt" whole, after the real date and time.
        QTest::newRow("no group column")
            << QByteArray("-rw-r--r--   1 ann    512 Dec 12 10:00 Jan 5 notes.txt\r\n")
            << QStringLiteral("Jan 5 notes.txt") << false;
        QTest::newRow("numeric group")
            << QByteArray("-rw-r--r--   1 ftp  33  4096 Dec 12 10:00 index.htm\r\n")
            << QStringLiteral("index.htm") << false;
        // For a link, the name is the part before " -> ", and the entry is not taken as a folder.
        QTest::newRow("link") << QByteArray("lrwxrwxrwx 1 ann www 11 Jan 02 10:00 www -> htdocs\n")
                              << QStringLiteral("www") << false;
    }
    void unixListingLines() {
        QFETCH(QByteArray, listing);
        QFETCH(QString, name);
        QFETCH(bool, isFolder);
        QCOMPARE(ParseUnixListing(listing), (QList<FtpEntry>{{name, isFolder}}));
    }

    void makesFolders() {
        ScratchFolder root;
        LocalFtpServer server(root.path());
        START_SERVER(server);
        FtpClient client(server.settings());
        QVERIFY(client.makeFolder(QStringLiteral("/Neuer Ordner")).ok());
        // A relative path with non-ASCII letters and a music symbol creates a folder inside the
        // one just made.
        QVERIFY(client.makeFolder(QStringLiteral("Neuer Ordner/Ünter ♪")).ok());
        QVERIFY(QFileInfo(root.path() + QStringLiteral("Neuer Ordner/Ünter ♪")).isDir());

        // Creating a folder that already exists fails with the server's 550.
        const Result again = client.makeFolder(QStringLiteral("/Neuer Ordner"));
        QVERIFY(!again.ok());
        QVERIFY2(again.message().contains(QStringLiteral("550")), qPrintable(again.message()));
        // A name with CR LF in it would split into a second command on the control connection; the
        // call must fail.
        const Result injected = client.makeFolder(QStringLiteral("/x\r\nDELE a"));
        QVERIFY(!injected.ok());
    }

    void downloadsSmallFilesAndSizesWithinLimits() {
        ScratchFolder root;
        root.write(QStringLiteral("manifest.json"), "0123456789");
        LocalFtpServer server(root.path());
        START_SERVER(server);
        FtpClient client(server.settings());

        // A limit equal to the file size, 10 bytes, is enough.
        const ResultOf<QByteArray> read = client.downloadSmall(QStringLiteral("manifest.json"), 10);
        QVERIFY2(read.ok(), qPrintable(read.message()));
        QCOMPARE(read.value(), QByteArray("0123456789"));
        const ResultOf<qint64> size = client.remoteSize(QStringLiteral("/manifest.json"));
        QVERIFY2(size.ok(), qPrintable(size.message()));
        QCOMPARE(size.value(), 10);

        // One byte over the limit is refused, not cut short.
        const ResultOf<QByteArray> tooBig =
            client.downloadSmall(QStringLiteral("manifest.json"), 9);
        QVERIFY(!tooBig.ok());
        QCOMPARE(tooBig.message(),
                 QStringLiteral("manifest.json on the server is larger than 9 bytes."));
        // A missing file gives the server's 550 in the message.
        const ResultOf<QByteArray> missing = client.downloadSmall(QStringLiteral("gone.json"), 10);
        QVERIFY(!missing.ok());
        QVERIFY2(missing.message().contains(QStringLiteral("550")), qPrintable(missing.message()));
    }

    void uploadsExactBytesAndReportsProgress_data() {
        QTest::addColumn<QString>("transferMode");
        QTest::newRow("passive") << QStringLiteral("passive");
        QTest::newRow("active") << QStringLiteral("active");
    }
    void uploadsExactBytesAndReportsProgress() {
        QFETCH(QString, transferMode);
        ScratchFolder local;
        ScratchFolder root;
        // 3 MiB plus 17 bytes, so the size is not a multiple of any usual buffer size and the last
        // chunk is partial.
        const QByteArray content = PatternBytes(3 * 1024 * 1024 + 17, 2463534242u);
        const QString source = local.write(QStringLiteral("song.mp3"), content);
        // A longer file of the same name is replaced, not appended to or left partly.
        const QString target = root.write(QStringLiteral("sub dir/Lied é ♪.mp3"),
                                          PatternBytes(4 * 1024 * 1024, 2463534242u));
        LocalFtpServer server(root.path());
        START_SERVER(server);
        FtpClient client(server.settings(transferMode));

        QList<QPair<qint64, qint64>> reports;
        const Result sent = client.uploadFile(source, QStringLiteral("/sub dir/Lied é ♪.mp3"),
                                              [&](qint64 done, qint64 total) {
                                                  reports.append({done, total});
                                                  return true;
                                              });
        QVERIFY2(sent.ok(), qPrintable(sent.message()));
        // Comparing the full contents proves that the 4 MiB original was cut to the new length,
        // not kept past the new end.
        QVERIFY(readAll(target) == content);
        QVERIFY(!reports.isEmpty());
        QCOMPARE(reports.last(), (QPair<qint64, qint64>(content.size(), content.size())));
        // Pairs order by done first, and total stays the same, so this checks that progress never
        // goes backwards.
        QVERIFY(std::is_sorted(reports.begin(), reports.end()));
    }

    void cancelFromProgressStopsTheUpload() {
        ScratchFolder local;
        ScratchFolder root;
        const QByteArray content = PatternBytes(32 * 1024 * 1024, 2463534242u);
        const QString source = local.write(QStringLiteral("big.mp3"), content);
        LocalFtpServer server(root.path());
        START_SERVER(server);
        FtpClient client(server.settings());
        qint64 sentWhenCancelled = -1;
        const Result result =
            client.uploadFile(source, QStringLiteral("big.mp3"), [&](qint64 done, qint64) {
                // Lets the first 512 KiB pass, then cancels by returning false and records how far
                // the upload got.
                if (done < 512 * 1024) {
                    return true;
                }
                sentWhenCancelled = done;
                return false;
            });
        QVERIFY(!result.ok());
        QCOMPARE(result.message(), QStringLiteral("The upload was cancelled."));
        // The cancel happened part way: something was sent, but not everything.
        QVERIFY(sentWhenCancelled > 0 && sentWhenCancelled < content.size());
        // The client is still usable: the next call connects again.
        QVERIFY(client.listFolder(QStringLiteral("/")).ok());
    }

    void missingLocalFileIsReported() {
        ScratchFolder root;
        LocalFtpServer server(root.path());
        START_SERVER(server);
        FtpClient client(server.settings());
        const Result result =
            client.uploadFile(root.path() + QStringLiteral("absent.mp3"), QStringLiteral("a.mp3"));
        QVERIFY(!result.ok());
        QVERIFY(result.message().startsWith(QStringLiteral("Cannot open ")));
    }

    void nothingListeningFailsAtOnce() {
        FtpSettings settings;
        settings.host = QStringLiteral("127.0.0.1");
        // The local system refuses a connection to a closed port at once, so the attempt must fail
        // well within 5 s.
        settings.portText = QString::number(closedPort());
        QElapsedTimer timer;
        timer.start();
        const ResultOf<QString> result = FtpClient::testConnection(settings).entryFolder;
        QVERIFY(!result.ok());
        QVERIFY2(result.message().contains(QStringLiteral("connect")),
                 qPrintable(result.message()));
        QVERIFY(timer.elapsed() < 5000);
    }

    // A server that accepts the connection but never greets ends the attempt after the stall
    // time.
    void silentServerTimesOut() {
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        FtpSettings settings;
        settings.host = QStringLiteral("127.0.0.1");
        settings.portText = QString::number(silent.serverPort());
        QElapsedTimer timer;
        timer.start();
        // FtpTimeouts {15, 2} shortens the waits, so the silent server must be given up on within
        // 8 s.
        const ResultOf<QString> result = FtpClient::testConnection(settings, {15, 2}).entryFolder;
        QVERIFY(!result.ok());
        QVERIFY2(timer.elapsed() < 8000, qPrintable(QString::number(timer.elapsed())));
        QVERIFY(!result.message().isEmpty());
    }

    // A window that closes abandons its client from another thread: a wait for a server that
    // has stopped answering ends at once, later calls fail at once, and letting the client go
    // does not wait for the server's goodbye either, busy or idle.
    void abandonEndsWaitsOnASilentServer() {
        ScratchFolder root;
        LocalFtpServer server(root.path());
        START_SERVER(server);
        // Timeouts of 30 make sure that only abandon(), not a timeout, can end the waits within
        // the limits checked below.
        auto busy = std::make_unique<FtpClient>(server.settings(), FtpTimeouts{30, 30});
        auto idle = std::make_unique<FtpClient>(server.settings(), FtpTimeouts{30, 30});
        QVERIFY(busy->connect().ok());
        QVERIFY(idle->connect().ok());
        // While paused, the server keeps the connections open but no longer answers, so the
        // listing below would wait.
        server.pause();
        QElapsedTimer timer;
        timer.start();
        // abandon() is called from another thread 300 ms in, while busy is blocked inside
        // listFolder on this thread.
        std::thread closer([&busy] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            busy->abandon();
        });
        const ResultOf<QList<FtpEntry>> listed = busy->listFolder(QStringLiteral("/"));
        closer.join();
        QVERIFY(!listed.ok());
        QCOMPARE(listed.message(), QStringLiteral("The connection was closed by the program."));
        // Under 2.5 s although the timeouts are 30 s, so the wait ended because of abandon().
        QVERIFY2(timer.elapsed() < 2500, qPrintable(QString::number(timer.elapsed())));
        // An abandoned client fails further calls.
        QVERIFY(!busy->makeFolder(QStringLiteral("/later")).ok());

        idle->abandon();
        timer.restart();
        // Destroying both clients must not wait for the paused server to answer their goodbye; 1 s
        // bounds it.
        busy.reset();
        idle.reset();
        QVERIFY2(timer.elapsed() < 1000, qPrintable(QString::number(timer.elapsed())));
        server.resume();
        // No "later" folder exists once the server answers again, which shows the refused call was
        // never sent.
        QVERIFY(!QFileInfo::exists(root.path() + QStringLiteral("later")));
    }

    void serverGoneMidUpload_data() {
        QTest::addColumn<bool>("killed");  // false: the server stops answering instead
        QTest::newRow("killed") << true;
        QTest::newRow("frozen") << false;
    }
    void serverGoneMidUpload() {
        QFETCH(bool, killed);
        ScratchFolder local;
        ScratchFolder root;
        // 48 MiB is large enough that the upload is still running when the server goes away after
        // 256 KiB.
        const QString source =
            local.write(QStringLiteral("big.mp3"), PatternBytes(48 * 1024 * 1024, 2463534242u));
        LocalFtpServer server(root.path());
        START_SERVER(server);
        // Short timeouts, so that a frozen server is noticed quickly.
        FtpClient client(server.settings(), {15, 2});
        bool gone = false;
        QElapsedTimer timer;
        const Result result =
            client.uploadFile(source, QStringLiteral("big.mp3"), [&](qint64 done, qint64) {
                // Fires once. The first progress report past 256 KiB kills or pauses the server
                // and starts the timer, so the elapsed time measures only how long the client
                // takes to notice.
                if (!gone && done > 256 * 1024) {
                    gone = true;
                    timer.start();
                    killed ? server.kill() : server.pause();
                }
                return true;
            });
        QVERIFY(gone);
        QVERIFY(!result.ok());
        // libcurl judges the speed over its last few seconds, so a frozen server is noticed a few
        // seconds after the stall time: still bounded, which is what matters.
        QVERIFY2(timer.elapsed() < 15000, qPrintable(QString::number(timer.elapsed())));
        QVERIFY(!result.message().isEmpty());
        // Logs the time and message for each kind of loss, to read in the test output.
        qInfo("%s after %lld ms: %s", killed ? "killed" : "frozen", timer.elapsed(),
              qPrintable(result.message()));
    }
};

BREL_TEST_GUILESS_MAIN(TestFtpClient)
#include "tst_FtpClient.moc"
