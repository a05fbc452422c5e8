/*
 * Runs FtpUpload against a LocalFtpServer that serves a scratch folder. Each test writes a local
 * folder, starts the server and builds an FtpClient. It hands the client to an FtpUpload, starts
 * it and waits on finished through QSignalSpy, then compares the server's folder with the local
 * one. Failures come from the first argument of failed, and progress from fileStarted and
 * bytesSent. Faults come from the server's Options, or from the test pausing, killing or
 * cancelling inside a bytesSent handler, so the break lands while a file is in flight.
 */
#include <QDirIterator>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

#include "LocalFtpServer.h"
#include "TestEnvironment.h"
#include "TestMain.h"
#include "ftp/FtpUpload.h"

namespace {

// A publish folder as the publish command leaves it, with the names that trip up clients.
void writePublishFolder(const ScratchFolder& local) {
    // The two text files are 19 and 14 bytes. With the one-byte .hidden, 300 KB, 2 MB and 5000
    // bytes, they make up the totalBytes sum that scanListsFilesBeforeSubfoldersAndSkipsNothing
    // checks.
    local.write(QStringLiteral("musicplayer.htm"), "<html>player</html>");
    local.write(QStringLiteral("brelmusic/mp3player.xml"), "<musicplayer/>");
    local.write(QStringLiteral("brelmusic/mp3player.swf"), PatternBytes(300 * 1024, 7));
    // Names with spaces and with non-ASCII characters must reach the server unchanged, since the
    // byte-for-byte comparisons look up the same names there.
    local.write(QStringLiteral("brelmusic/radio/Lied mit Leerzeichen.mp3"),
                PatternBytes(2 * 1024 * 1024, 11));
    local.write(QStringLiteral("brelmusic/images/Übersicht – März ♪.jpg"), PatternBytes(5000, 3));
    // A dot-file, which the scan test expects in the plan like any other file.
    local.write(QStringLiteral("brelmusic/.hidden"), "x");
    // An empty folder has no file to carry it, so only the foldersBelow comparison notices whether
    // the upload created it.
    QDir(local.path()).mkpath(QStringLiteral("brelmusic/empty folder"));
}

// A few large files, so that an upload is still running when the test steps in.
void writeLargeFolder(const ScratchFolder& local, int count) {
    for (int i = 1; i <= count; ++i) {
        // Each file is 24 MiB (24 << 20), named song1, song2 and so on. The tests break in at the
        // first bytes sent, long before the last file could arrive.
        local.write(QStringLiteral("brelmusic/song%1.mp3").arg(i), PatternBytes(24 << 20, i));
    }
}

// Server folders are compared with the folders in them, since empty ones count too.
QStringList foldersBelow(const QString& root) {
    QStringList folders;
    // Hidden folders are included, "." and ".." are skipped, and every level is visited.
    QDirIterator it(root, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        // Paths become relative to the root, e.g. <root>/brelmusic/radio gives "brelmusic/radio",
        // so two trees in different places compare equal.
        folders << QDir(root).relativeFilePath(it.next());
    }
    // Sorted because QDirIterator gives no defined order.
    folders.sort();
    return folders;
}

// The client is moved into the upload, which owns it from then on. Returning a unique_ptr lets
// destroyWhileRunning delete the upload at a chosen moment.
std::unique_ptr<FtpUpload> makeUpload(const LocalFtpServer& server, const QString& local,
                                      const QString& remote,
                                      const QString& mode = QStringLiteral("passive")) {
    auto client = std::make_unique<FtpClient>(server.settings(mode), FtpTimeouts{15, 3});
    return std::make_unique<FtpUpload>(std::move(client), local, remote);
}

// An upload with temporary names and a manifest into the server's root: the failure it reports,
// or nothing.
QString uploadTracked(const LocalFtpServer& server, const QString& local) {
    // Default UploadOptions and the root folder "/". The callers expect these defaults to give the
    // temporary .brelpart names and the manifest.
    FtpUpload upload(std::make_unique<FtpClient>(server.settings(), FtpTimeouts{15, 3}), local,
                     QStringLiteral("/"), nullptr, UploadOptions{});
    QSignalSpy failed(&upload, &FtpUpload::failed);
    QSignalSpy finished(&upload, &FtpUpload::finished);
    upload.start();
    // A timeout comes back as a message, so the caller reports it through QVERIFY2. An empty
    // string means finished came without failed.
    if (!finished.wait(60000)) {
        return QStringLiteral("the upload did not end within a minute");
    }
    return failed.isEmpty() ? QString() : failed.at(0).at(0).toString();
}

}  // namespace

class TestFtpUpload : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // An empty setting becomes "/", a bare name gains a slash at each end, backslashes turn into
    // slashes, and a complete path with a space stays as it is.
    void remoteStartFolder_data() {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("folder");
        QTest::newRow("empty") << QString() << QStringLiteral("/");
        QTest::newRow("bare name")
            << QStringLiteral("public_html") << QStringLiteral("/public_html/");
        QTest::newRow("backslashes")
            << QStringLiteral("\\www\\ridad\\") << QStringLiteral("/www/ridad/");
        QTest::newRow("complete") << QStringLiteral("/a b/") << QStringLiteral("/a b/");
    }
    void remoteStartFolder() {
        QFETCH(QString, setting);
        QFETCH(QString, folder);
        QCOMPARE(RemoteStartFolder(setting), folder);
    }

    // In the expected order the top folder's files come first, then each folder's own files before
    // those of its subfolders, sorted by name, so ".hidden" precedes "mp3player.swf". Folders are
    // listed too, the empty one included.
    void scanListsFilesBeforeSubfoldersAndSkipsNothing() {
        ScratchFolder local;
        writePublishFolder(local);
        const UploadPlan plan = ScanUploadFolder(local.path());
        QStringList files;
        for (const UploadItem& item : plan.files) {
            files << item.relativePath;
        }
        QCOMPARE(files, QStringList({QStringLiteral("musicplayer.htm"),
                                     QStringLiteral("brelmusic/.hidden"),
                                     QStringLiteral("brelmusic/mp3player.swf"),
                                     QStringLiteral("brelmusic/mp3player.xml"),
                                     QStringLiteral("brelmusic/images/Übersicht – März ♪.jpg"),
                                     QStringLiteral("brelmusic/radio/Lied mit Leerzeichen.mp3")}));
        QCOMPARE(
            plan.folders,
            QStringList({QStringLiteral("brelmusic"), QStringLiteral("brelmusic/empty folder"),
                         QStringLiteral("brelmusic/images"), QStringLiteral("brelmusic/radio")}));
        // 19 + 14 + 1 + 307200 + 5000 + 2097152 = 2409386 bytes, the sizes written by
        // writePublishFolder.
        QCOMPARE(plan.totalBytes, qint64(19 + 14 + 1 + 300 * 1024 + 5000 + 2 * 1024 * 1024));
    }

    void publishFolderArrivesIdentical_data() {
        QTest::addColumn<QString>("mode");
        // Each row runs the whole test once, with the data connection mode passed to
        // server.settings.
        QTest::newRow("passive") << QStringLiteral("passive");
        QTest::newRow("active") << QStringLiteral("active");
    }
    // Into a subfolder that already holds an older copy: the files are replaced, the folder is
    // reused, and the progress reports count every file once, in order, up to the whole size.
    void publishFolderArrivesIdentical() {
        QFETCH(QString, mode);
        ScratchFolder local;
        ScratchFolder root;
        writePublishFolder(local);
        // An existing remote file longer than the new 14-byte one. If it were overwritten without
        // being replaced, its tail would remain and the byte comparison below would fail.
        root.write(QStringLiteral("public_html/brelmusic/mp3player.xml"), "old and longer content");
        LocalFtpServer server(root.path());
        START_SERVER(server);

        auto upload = makeUpload(server, local.path(), QStringLiteral("/public_html/"), mode);
        QList<int> indexes;
        // -1 lets the first report, which may be 0, pass the check.
        qint64 lastAll = -1;
        bool monotone = true;
        int totalSeen = 0;
        qint64 allBytes = 0;
        connect(upload.get(), &FtpUpload::fileStarted, this,
                [&](int index, int total, const QString&, const QString&) {
                    indexes << index;
                    totalSeen = total;
                });
        connect(upload.get(), &FtpUpload::bytesSent, this,
                [&](qint64 fileSent, qint64 fileSize, qint64 all, qint64 whole) {
                    // Turns false once any cumulative count goes backwards or a file's sent count
                    // exceeds its size.
                    monotone = monotone && all >= lastAll && fileSent <= fileSize;
                    lastAll = all;
                    allBytes = whole;
                });
        QSignalSpy completed(upload.get(), &FtpUpload::completed);
        QSignalSpy failed(upload.get(), &FtpUpload::failed);
        QSignalSpy finished(upload.get(), &FtpUpload::finished);
        upload->start();
        QVERIFY(finished.wait(60000));
        QVERIFY2(failed.isEmpty(),
                 failed.isEmpty() ? "" : qPrintable(failed.at(0).at(0).toString()));
        QCOMPARE(completed.size(), 1);

        const QString remote = root.path() + QStringLiteral("public_html/");
        // Files and folders are both compared, the folders for the empty one that no file carries.
        QCOMPARE(filesBelow(remote), filesBelow(local.path()));
        QCOMPARE(foldersBelow(remote), foldersBelow(local.path()));
        for (const QString& file : filesBelow(local.path())) {
            QVERIFY2(readAll(remote + file) == readAll(local.path() + file), qPrintable(file));
        }
        // Six files, numbered from 1 in plan order, each announced exactly once.
        QCOMPARE(indexes, QList<int>({1, 2, 3, 4, 5, 6}));
        QCOMPARE(totalSeen, 6);
        QVERIFY(monotone);
        // The last cumulative count equals the scan's total, so every byte was counted once, and
        // the whole-size argument matches it.
        QCOMPARE(lastAll, ScanUploadFolder(local.path()).totalBytes);
        QCOMPARE(allBytes, lastAll);
        // The finished listing shows the folder as it now is, for the remote list.
        const auto entries = completed.at(0).at(0).value<QList<FtpEntry>>();
        // The flag in each FtpEntry is true for the folder brelmusic and false for the file
        // musicplayer.htm.
        QVERIFY(entries.contains(FtpEntry{QStringLiteral("brelmusic"), true}));
        QVERIFY(entries.contains(FtpEntry{QStringLiteral("musicplayer.htm"), false}));
        // hasEnded is already true once finished has been emitted.
        QVERIFY(upload->hasEnded());
    }

    // Small files wait under their temporary names until their folder is done; one listing
    // then shows what the server holds of each before they go in place. A folder of fewer
    // files, and a file the listing leaves out, are asked about one by one (SIZE).
    void aFolderOfSmallFilesIsCheckedByOneListing_data() {
        // Eight temporary names in all: four files at the top (a.txt, b.txt, .htaccess, "c
        // d.txt"), two in sub, one in other, plus the manifest. With a usable listing the top four
        // are checked by it and the other four by SIZE. When LIST options are refused, all eight
        // go by SIZE.
        QTest::addColumn<bool>("machineListing");
        QTest::addColumn<QString>("listStyle");
        QTest::addColumn<int>("listAll");    // "LIST -a" commands
        QTest::addColumn<int>("sizeAsked");  // SIZE of a temporary name
        // Asked one by one: the two files of "sub", the one of "other" and the manifest.
        QTest::newRow("machine listing") << true << QString() << 0 << 4;
        QTest::newRow("LIST -a, as vsftpd needs")
            << false << QStringLiteral("hides-dots") << 2 << 4;
        // Asked once; the plain listing leaves out the temporary names, so each is asked alone.
        QTest::newRow("LIST options refused")
            << false << QStringLiteral("refuses-options") << 1 << 8;
    }
    void aFolderOfSmallFilesIsCheckedByOneListing() {
        QFETCH(bool, machineListing);
        QFETCH(QString, listStyle);
        QFETCH(int, listAll);
        QFETCH(int, sizeAsked);
        ScratchFolder local;
        ScratchFolder root;
        // Five 3000-byte files: four in the top folder and one in sub.
        for (const char* name : {"a.txt", "b.txt", ".htaccess", "c d.txt", "sub/e.txt"}) {
            local.write(QString::fromUtf8(name), PatternBytes(3000, quint32(qstrlen(name))));
        }
        // f.txt and g.txt are one byte each, so sub holds two files and other holds one, fewer
        // than the top folder.
        local.write(QStringLiteral("sub/f.txt"), "f");
        local.write(QStringLiteral("other/g.txt"), "g");
        // An older three-byte b.txt already on the server, which the upload replaces.
        root.write(QStringLiteral("site/b.txt"), "old");
        const QString log = root.path() + QStringLiteral("commands.log");
        LocalFtpServer::Options options;
        options.machineListing = machineListing;
        options.listStyle = listStyle;
        options.commandLog = log;
        // The server serves root/site, so the command log at root/commands.log lies outside what
        // it lists and uploads into.
        LocalFtpServer server(root.path() + QStringLiteral("site"), options);
        START_SERVER(server);
        const QString failure = uploadTracked(server, local.path());
        QVERIFY2(failure.isEmpty(), qPrintable(failure));

        const QString remote = root.path() + QStringLiteral("site/");
        for (const QString& file : filesBelow(local.path())) {
            QVERIFY2(readAll(remote + file) == readAll(local.path() + file), qPrintable(file));
        }
        for (const QString& file : filesBelow(remote)) {
            // No temporary name is left behind after a successful upload.
            QVERIFY2(!file.endsWith(QLatin1String(".brelpart")), qPrintable(file));
        }
        // One command per log line. The anchored patterns count lines that begin with "LIST -a"
        // and SIZE requests for names ending in ".brelpart".
        const QStringList commands = QString::fromUtf8(readAll(log)).split(QLatin1Char('\n'));
        const auto count = [&](const QRegularExpression& pattern) {
            return int(commands.filter(pattern).size());
        };
        QCOMPARE(count(QRegularExpression(QStringLiteral("^LIST -a"))), listAll);
        QCOMPARE(count(QRegularExpression(QStringLiteral("^SIZE .*\\.brelpart$"))), sizeAsked);
    }

    // The same check finds a file the server kept short, and that file never goes in place.
    void aShortFileInACheckedFolderStaysOut() {
        ScratchFolder local;
        ScratchFolder root;
        // Two one-byte files around a 100 KB one, so only the large file exceeds the 65536 bytes
        // the "truncate" fault lets the server keep.
        local.write(QStringLiteral("a.txt"), "a");
        local.write(QStringLiteral("big.swf"), PatternBytes(100 * 1024, 5));
        local.write(QStringLiteral("c.txt"), "c");
        LocalFtpServer::Options options;
        options.fault = QStringLiteral("truncate");
        LocalFtpServer server(root.path(), options);
        START_SERVER(server);
        // The message names the file and both counts: 100 * 1024 = 102400 bytes sent, 65536 kept.
        QCOMPARE(uploadTracked(server, local.path()),
                 QStringLiteral("big.swf: The server kept 65536 of the 102400 bytes sent."));
        // The short file is not renamed into place, and no manifest is written for a failed
        // upload.
        QVERIFY(!QFile::exists(root.path() + QStringLiteral("big.swf")));
        QVERIFY(!QFile::exists(root.path() + QStringLiteral(".brelmanifest.json")));
    }

    void missingRemoteFolderFails() {
        ScratchFolder local;
        ScratchFolder root;
        writePublishFolder(local);
        LocalFtpServer server(root.path());
        START_SERVER(server);
        // A remote start folder the server does not have. The upload must fail without writing
        // anything.
        auto upload = makeUpload(server, local.path(), QStringLiteral("/no such folder/"));
        QSignalSpy failed(upload.get(), &FtpUpload::failed);
        QSignalSpy finished(upload.get(), &FtpUpload::finished);
        upload->start();
        QVERIFY(finished.wait(30000));
        QCOMPARE(failed.size(), 1);
        const QString message = failed.at(0).at(0).toString();
        // The failure message names the missing folder.
        QVERIFY2(message.contains(QStringLiteral("/no such folder/")), qPrintable(message));
        QVERIFY(filesBelow(root.path()).isEmpty());
    }

    void cancelStopsMidway() {
        ScratchFolder local;
        ScratchFolder root;
        writeLargeFolder(local, 4);
        LocalFtpServer server(root.path());
        START_SERVER(server);
        auto upload = makeUpload(server, local.path(), QStringLiteral("/"));
        // The slot takes only the first of bytesSent's arguments, which Qt allows. cancel() may be
        // called on several reports before the upload stops.
        connect(upload.get(), &FtpUpload::bytesSent, this, [&](qint64 fileSent) {
            if (fileSent > 0)
                upload->cancel();
        });
        QSignalSpy cancelled(upload.get(), &FtpUpload::cancelled);
        QSignalSpy completed(upload.get(), &FtpUpload::completed);
        QSignalSpy finished(upload.get(), &FtpUpload::finished);
        upload->start();
        QVERIFY(finished.wait(60000));
        QCOMPARE(cancelled.size(), 1);
        QVERIFY(completed.isEmpty());
        // The last of the four 24 MiB files never arrives.
        QVERIFY(!QFileInfo::exists(root.path() + QStringLiteral("brelmusic/song4.mp3")));
    }

    void serverKilledMidUploadFails() {
        ScratchFolder local;
        ScratchFolder root;
        writeLargeFolder(local, 2);
        LocalFtpServer server(root.path());
        START_SERVER(server);
        auto upload = makeUpload(server, local.path(), QStringLiteral("/"));
        bool killed = false;
        // killed limits the kill to the first report that carries bytes.
        connect(upload.get(), &FtpUpload::bytesSent, this, [&](qint64 fileSent) {
            if (fileSent > 0 && !killed) {
                killed = true;
                server.kill();
            }
        });
        QSignalSpy failed(upload.get(), &FtpUpload::failed);
        QSignalSpy finished(upload.get(), &FtpUpload::finished);
        upload->start();
        QVERIFY(finished.wait(60000));
        QVERIFY(killed);
        QCOMPARE(failed.size(), 1);
        const QString message = failed.at(0).at(0).toString();
        // The message starts with the path of the file that was being sent.
        QVERIFY2(message.startsWith(QStringLiteral("brelmusic/song")), qPrintable(message));
        qInfo("failure: %s", qPrintable(message));
    }

    // A server that misbehaves in the middle of an upload: every case ends in a failure that
    // says why, never in success, and nothing lands outside the chosen folder.
    void faultsEndInFailure_data() {
        QTest::addColumn<QString>("fault");
        // reason is a case-insensitive regular expression in which "|" separates alternatives, and
        // "timed? ?out" matches "timeout", "time out" and "timed out".
        QTest::addColumn<QString>("reason");  // a pattern the message matches; empty: any
        // The client is still sending when the server hangs up, so the failure to send is what
        // it reports.
        QTest::newRow("data connection dropped")
            << QStringLiteral("drop-data") << QStringLiteral("426|send failure");
        QTest::newRow("STOR answered 452") << QStringLiteral("stor-452") << QStringLiteral("452");
        QTest::newRow("quota reached mid-file 552")
            << QStringLiteral("stor-552") << QStringLiteral("552|send failure");
        QTest::newRow("MKD refused")
            << QStringLiteral("mkd-refused") << QStringLiteral("Cannot open the remote folder");
        QTest::newRow("keeps 64 KB, answers 226")
            << QStringLiteral("truncate") << QStringLiteral("kept 65536 of the 307200 bytes");
        QTest::newRow("stall past the time-out")
            << QStringLiteral("stall") << QStringLiteral("too slow|timed? ?out");
        // With the server gone the wording varies, so any non-empty message passes.
        QTest::newRow("server killed") << QStringLiteral("kill") << QString();
    }
    void faultsEndInFailure() {
        QFETCH(QString, fault);
        QFETCH(QString, reason);
        ScratchFolder local;
        ScratchFolder root;
        writePublishFolder(local);
        root.write(QStringLiteral("site/index.htm"), "mine");
        root.write(QStringLiteral("outside.txt"), "mine");
        LocalFtpServer::Options options;
        // stall and kill are not server faults; the bytesSent handler below does them itself.
        if (fault != QLatin1String("stall") && fault != QLatin1String("kill")) {
            options.fault = fault;
        }
        LocalFtpServer server(root.path(), options);
        START_SERVER(server);
        auto upload = makeUpload(server, local.path(), QStringLiteral("/site/"));
        bool struck = false;
        connect(upload.get(), &FtpUpload::bytesSent, this, [&](qint64 fileSent, qint64 size) {
            // Only the 300 KB mp3player.swf and the 2 MB song exceed 100000 bytes, so the strike
            // falls inside a large file. The 307200 in the truncate row is mp3player.swf.
            if (fileSent > 0 && size > 100000 && !struck) {
                struck = true;
                if (fault == QLatin1String("stall")) {
                    server.pause();
                } else if (fault == QLatin1String("kill")) {
                    server.kill();
                }
            }
        });
        QSignalSpy failed(upload.get(), &FtpUpload::failed);
        QSignalSpy completed(upload.get(), &FtpUpload::completed);
        QSignalSpy finished(upload.get(), &FtpUpload::finished);
        upload->start();
        QVERIFY(finished.wait(60000));
        // A paused server is resumed before the checks, so it does not stay frozen afterwards.
        server.resume();
        QVERIFY(completed.isEmpty());
        QCOMPARE(failed.size(), 1);
        const QString message = failed.at(0).at(0).toString();
        qInfo("%s: %s", qPrintable(fault), qPrintable(message));
        QVERIFY(!message.isEmpty());
        if (!reason.isEmpty()) {
            QVERIFY2(message.contains(
                         QRegularExpression(reason, QRegularExpression::CaseInsensitiveOption)),
                     qPrintable(message));
        }
        // Besides the files under site/, only the pre-existing outside.txt may sit on the server,
        // and it must keep its content.
        for (const QString& file : filesBelow(root.path())) {
            QVERIFY2(
                file.startsWith(QStringLiteral("site/")) || file == QLatin1String("outside.txt"),
                qPrintable(file));
        }
        for (const QString& folder : foldersBelow(root.path())) {
            // Every folder on the server must be site itself or lie below it.
            QVERIFY2(folder.startsWith(QStringLiteral("site")), qPrintable(folder));
        }
        QCOMPARE(readAll(root.path() + QStringLiteral("outside.txt")), QByteArray("mine"));
    }

    void destroyWhileRunning_data() {
        QTest::addColumn<int>("stage");
        // Stage 0 never starts the upload, 1 destroys it right after start, 2 destroys it once
        // data flows, and 3 destroys it while the server is frozen in the first file.
        QTest::newRow("never started") << 0;
        QTest::newRow("connecting") << 1;  // right after the start
        QTest::newRow("sending") << 2;
        QTest::newRow("sending to a frozen server") << 3;
    }
    // Destroying the job is what a closing window does: it must neither crash nor hang, and the
    // worker must stop sending.
    void destroyWhileRunning() {
        QFETCH(int, stage);
        ScratchFolder local;
        ScratchFolder root;
        writeLargeFolder(local, 3);
        LocalFtpServer server(root.path());
        START_SERVER(server);
        auto upload = makeUpload(server, local.path(), QStringLiteral("/"));
        // Freezing the server at the first bytes holds the upload in its first file, however
        // fast the machine is.
        bool frozen = false;
        connect(upload.get(), &FtpUpload::bytesSent, this, [&](qint64 fileSent) {
            if (fileSent > 0 && !frozen) {
                frozen = true;
                server.pause();
            }
        });
        if (stage > 0) {
            upload->start();
        }
        if (stage > 1) {
            // Waits, processing events, until the handler has frozen the server.
            QTRY_VERIFY_WITH_TIMEOUT(frozen, 30000);
        }
        if (stage == 2) {
            // Stage 2 lets data flow again before destruction. Stage 3 keeps the server frozen, so
            // the destructor must not wait on a transfer that cannot progress.
            server.resume();  // destroyed while data flows
        }
        QElapsedTimer timer;
        timer.start();
        // Destruction must return within two seconds at every stage.
        upload.reset();
        QVERIFY2(timer.elapsed() < 2000, qPrintable(QString::number(timer.elapsed())));
        qInfo("destroyed in %lld ms", timer.elapsed());
        // Resumed at every stage, so a frozen server is released before the check.
        server.resume();
        // The third and last 24 MiB file must not have reached the server.
        QVERIFY(!QFileInfo::exists(root.path() + QStringLiteral("brelmusic/song3.mp3")));
    }
};

BREL_TEST_GUILESS_MAIN(TestFtpUpload)
#include "tst_FtpUpload.moc"
