/*
 * Tests uploads that send only changes. PlanChanges combines local sizes and hashes, an optional
 * manifest from the server and the server's own sizes into files to send, leave and remove.
 * ReadManifest must drop entries that reach outside the folder. FtpClient and TFtpThread must
 * resume a file cut off midway. Repeated FtpUpload runs against FTP, FTPS and SFTP servers must
 * send only what changed. runUpload gathers each run's signals into a RunResult so runs can be
 * compared.
 */
#include <QDirIterator>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "AnyLocalServer.h"
#include "TestEnvironment.h"
#include "TestMain.h"
#include "ftp/FtpUpload.h"
#include "ftp/UploadChanges.h"

namespace {

// Turns a UTF-8 string literal into a QString, using the length the compiler passes.
QString operator""_s(const char* text, size_t size) {
    return QString::fromUtf8(text, qsizetype(size));
}

// Two different 64-character hashes, the length a manifest's sha256 field needs (hostileManifest
// drops a three-character one). The plans depend only on A and B differing.
const QByteArray kHashA(64, 'a');
const QByteArray kHashB(64, 'b');

// Only the file list is filled; folders and totalBytes keep their defaults.
UploadPlan plan(const QList<UploadItem>& files) {
    UploadPlan result;
    result.files = files;
    return result;
}

// Every file below `root` with its bytes, so a test sees any change a run made.
QMap<QString, QByteArray> snapshot(const QString& root) {
    // A QMap keeps the paths sorted, so two snapshots compare with ==.
    QMap<QString, QByteArray> files;
    for (const QString& file : filesBelow(root)) {
        files.insert(file, readAll(root + QLatin1Char('/') + file));
    }
    return files;
}

struct RunResult {
    bool completed = false;
    QString failure;
    // Stays empty if summary is never emitted, so a comparison with {4, 0, 0} then fails.
    QList<int> summary;  // sent, unchanged, removed
    QStringList planned;
    // Paths relative to the remote folder, as the local side names them.
    QStringList started;  // remote paths of the files sent
};

RunResult runUpload(const AnyLocalServer& server, const QString& local,
                    const UploadOptions& options) {
    auto client = std::make_unique<FtpClient>(server.settings(), FtpTimeouts{10, 5});
    FtpUpload upload(std::move(client), local, server.remoteFolder(), nullptr, options);
    RunResult result;
    // The upload is the context object of each lambda, so the connections end with it.
    QObject::connect(&upload, &FtpUpload::completed, &upload, [&] { result.completed = true; });
    QObject::connect(&upload, &FtpUpload::failed, &upload,
                     [&](const QString& message) { result.failure = message; });
    QObject::connect(&upload, &FtpUpload::summary, &upload,
                     [&](int sent, int unchanged, int removed) {
                         result.summary = {sent, unchanged, removed};
                     });
    QObject::connect(&upload, &FtpUpload::changesPlanned, &upload,
                     [&](const QStringList& lines) { result.planned = lines; });
    QObject::connect(&upload, &FtpUpload::fileStarted, &upload,
                     [&](int, int, const QString&, const QString& remote) {
                         // Strips the remote folder's prefix, leaving the relative path.
                         result.started << remote.mid(server.remoteFolder().size());
                     });
    QSignalSpy finished(&upload, &FtpUpload::finished);
    upload.start();
    if (!finished.wait(60000)) {
        // A timeout becomes the failure, and completed stays false.
        result.failure = QStringLiteral("the upload did not finish");
    }
    return result;
}

}  // namespace

class TestUploadChanges : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void planChanges_data() {
        QTest::addColumn<bool>("withManifest");
        QTest::addColumn<bool>("changesOnly");
        QTest::addColumn<bool>("removeDeleted");
        QTest::addColumn<QStringList>("send");
        QTest::addColumn<QStringList>("remove");
        // Local: a.htm (10 bytes, hash A), b.mp3 (20 bytes, hash B), c.jpg (5 bytes, hash A).
        // Manifest: a.htm as here, b.mp3 same size other hash, old.mp3 gone here.
        // Server sizes: a.htm 10, b.mp3 20, c.jpg missing.
        QTest::newRow("manifest: size or hash differs")
            << true << true << false << QStringList{"b.mp3"_s, "c.jpg"_s} << QStringList{};
        // Without a manifest the server sizes decide: a.htm and b.mp3 match, c.jpg has none, so
        // only c.jpg goes. In the row above, b.mp3 goes too, because its hash B differs from the
        // manifest's A although the size matches.
        QTest::newRow("no manifest: sizes decide")
            << false << true << false << QStringList{"c.jpg"_s} << QStringList{};
        // With changesOnly off, every local file is sent whatever the manifest says.
        QTest::newRow("every file")
            << true << false << false << QStringList{"a.htm"_s, "b.mp3"_s, "c.jpg"_s}
            << QStringList{};
        // old.mp3 is in the manifest but gone locally, so it is the one removal.
        QTest::newRow("removal: only what the manifest lists")
            << true << true << true << QStringList{"b.mp3"_s, "c.jpg"_s}
            << QStringList{"old.mp3"_s};
        // With no manifest the remove list stays empty.
        QTest::newRow("removal without a manifest: nothing")
            << false << true << true << QStringList{"c.jpg"_s} << QStringList{};
    }
    void planChanges() {
        QFETCH(bool, withManifest);
        QFETCH(bool, changesOnly);
        QFETCH(bool, removeDeleted);
        QFETCH(QStringList, send);
        QFETCH(QStringList, remove);
        const UploadPlan local = plan({{"a.htm"_s, 10}, {"b.mp3"_s, 20}, {"c.jpg"_s, 5}});
        const QHash<QString, QByteArray> hashes{
            {"a.htm"_s, kHashA}, {"b.mp3"_s, kHashB}, {"c.jpg"_s, kHashA}};
        // An empty optional means there is no manifest on the server.
        std::optional<Manifest> manifest;
        if (withManifest) {
            manifest = Manifest{{"a.htm"_s, {"a.htm"_s, 10, kHashA}},
                                {"b.mp3"_s, {"b.mp3"_s, 20, kHashA}},
                                {"old.mp3"_s, {"old.mp3"_s, 7, kHashA}}};
        }
        // c.jpg is missing from the server's sizes.
        const QHash<QString, qint64> sizes{{"a.htm"_s, 10}, {"b.mp3"_s, 20}};
        UploadOptions options;
        options.changesOnly = changesOnly;
        options.removeDeleted = removeDeleted;
        const ChangeList changes = PlanChanges(local, hashes, manifest, sizes, options);
        QStringList sent;
        for (const UploadItem& item : changes.send) {
            sent << item.relativePath;
        }
        QCOMPARE(sent, send);
        QCOMPARE(changes.remove, remove);
        // The three local files are split between sent and unchanged; removals are not counted
        // among them.
        QCOMPARE(changes.unchanged.size() + changes.send.size(), 3);
    }

    // A manifest comes from the server: entries that would reach outside the folder or make no
    // sense are dropped, and what is not a manifest counts as none.
    void hostileManifest() {
        // WriteManifest's output carries a "version" key and reads back to the same entry.
        const QByteArray good = WriteManifest({{"brelmusic/a.mp3"_s, 12, kHashA}});
        QVERIFY(good.contains("\"version\""));
        QCOMPARE(ReadManifest(good)->value("brelmusic/a.mp3"_s),
                 (ManifestEntry{"brelmusic/a.mp3"_s, 12, kHashA}));
        // Text that is not JSON, or JSON that is not an object, gives no manifest at all.
        QVERIFY(!ReadManifest("not json").has_value());
        QVERIFY(!ReadManifest("[1, 2]").has_value());
        const QByteArray hash = kHashA;
        // Five bad entries (a parent step, an absolute path, a "." segment, a negative size, a
        // three-character hash) are each dropped, while the manifest and its one good entry
        // survive.
        const QByteArray bad =
            "{\"files\": ["
            "{\"path\": \"../outside\", \"size\": 1, \"sha256\": \"" +
            hash + "\"}, {\"path\": \"/etc/passwd\", \"size\": 1, \"sha256\": \"" + hash +
            "\"}, {\"path\": \"a/./b\", \"size\": 1, \"sha256\": \"" + hash +
            "\"}, {\"path\": \"neg\", \"size\": -5, \"sha256\": \"" + hash +
            "\"}, {\"path\": \"short\", \"size\": 1, \"sha256\": \"abc\"},"
            "{\"path\": \"ok.txt\", \"size\": 3, \"sha256\": \"" +
            hash + "\"}]}";
        const std::optional<Manifest> read = ReadManifest(bad);
        QVERIFY(read.has_value());
        QCOMPARE(read->keys(), QList<QString>{"ok.txt"_s});
        // The temporary name stays in the same folder, with a dot before the file name and
        // ".brelpart" after it: "a/b c.mp3" gives "a/.b c.mp3.brelpart".
        QCOMPARE(TemporaryName("a/b c.mp3"_s), QStringLiteral("a/.b c.mp3.brelpart"));
        QCOMPARE(TemporaryName("x.htm"_s), QStringLiteral(".x.htm.brelpart"));
    }

    void resumeAfterCut_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("FTP") << QStringLiteral("ftp");
        QTest::newRow("SFTP") << QStringLiteral("sftp");
    }
    // The connection is cut mid-file (by the FTP server after 64 KB; for SFTP by the test once
    // the server holds 256 KB): the next attempt sends only what the server lacks.
    void resumeAfterCut() {
        QFETCH(QString, kind);
        ScratchFolder local;
        ScratchFolder root;
        // 8 MiB, far more than the 256 KB at which the test cuts.
        const QByteArray content = PatternBytes(8 << 20, 21);
        local.write("song.mp3"_s, content);
        AnyLocalServer::Options options;
        // The FTP server drops the connection once by itself. SFTP has no such fault, so the
        // progress callback cuts it.
        options.fault = kind == QLatin1String("ftp") ? "drop-once"_s : QString();
        AnyLocalServer server(kind, root.path(), options);
        START_ANY_SERVER(server);
        const QString part = ".song.mp3.brelpart"_s;
        const QString held = root.path() + part;
        bool cut = false;
        // Returning true lets the transfer go on. The cut happens once the partial file on disk
        // reaches 256 KB.
        const auto cutting = [&](qint64, qint64) {
            if (!cut && QFileInfo(held).size() >= 256 * 1024) {
                cut = true;
                server.cutConnections();
            }
            return true;
        };
        FtpClient client(server.settings(), FtpTimeouts{10, 5});
        const QString remote = server.remoteFolder() + part;
        // The first attempt must fail, leaving a partial temporary file.
        QVERIFY(!client.uploadFile(local.path() + "song.mp3"_s, remote, cutting));
        const qint64 kept = QFileInfo(held).size();
        // The server kept some bytes, but not all of them.
        QVERIFY2(kept > 0 && kept < content.size(), qPrintable(QString::number(kept)));

        // The resume goes over a fresh connection.
        client.disconnect();
        const Result resumed = client.uploadFile(local.path() + "song.mp3"_s, remote, {},
                                                 FtpClient::UploadStart::Resume);
        QVERIFY2(resumed, qPrintable(resumed.message()));
        // The resume starts at exactly the bytes the server held and sends the rest, so offset
        // plus sent is the whole file.
        QCOMPARE(client.lastUpload().offset, kept);
        QCOMPARE(client.lastUpload().sent, content.size() - kept);
        QCOMPARE(readAll(held), content);

        // A fresh start replaces what is there; a resume from a file longer than the local one
        // starts over too, since those bytes cannot be a part of it.
        local.write("short.mp3"_s, content.left(1000));
        // A 1000-byte file resumed onto a name that holds 8 MiB starts at offset 0, and the remote
        // file ends at exactly 1000 bytes.
        QVERIFY(client.uploadFile(local.path() + "short.mp3"_s, remote, {},
                                  FtpClient::UploadStart::Resume));
        QCOMPARE(client.lastUpload().offset, 0);
        QCOMPARE(readAll(held), content.left(1000));
    }

    // The same FTP and SFTP rows.
    void uploadResumesCutFile_data() { resumeAfterCut_data(); }
    // The same within an upload: the file cut off is resumed on a new connection, renamed into
    // place whole, and the rest of the upload carries on.
    void uploadResumesCutFile() {
        QFETCH(QString, kind);
        ScratchFolder local;
        ScratchFolder root;
        // 16 MiB, so the cut falls inside this file.
        const QByteArray song = PatternBytes(16 << 20, 5);
        local.write("musicplayer.htm"_s, "<html>player</html>");
        local.write("brelmusic/big song.mp3"_s, song);
        local.write("brelmusic/zz last.xml"_s, "<musicplayer/>");
        AnyLocalServer::Options options;
        options.fault = kind == QLatin1String("ftp") ? "drop-once"_s : QString();
        AnyLocalServer server(kind, root.path(), options);
        START_ANY_SERVER(server);
        // The stop flag is handed to the worker and never set in this test.
        std::atomic<bool> stop{false};
        TFtpThread worker(std::make_unique<FtpClient>(server.settings(), FtpTimeouts{10, 5}),
                          local.path(), server.remoteFolder(), UploadOptions{}, stop);
        const QString held = root.path() + "brelmusic/.big song.mp3.brelpart"_s;
        bool cut = false;
        QStringList log;
        QString failure;
        bool completed = false;
        // Runs on the worker's progress and watches the partial file under its temporary name.
        connect(&worker, &TFtpThread::bytesSent, this, [&] {
            if (!cut && QFileInfo(held).size() >= 256 * 1024) {
                cut = true;
                server.cutConnections();
            }
        });
        connect(&worker, &TFtpThread::logLine, this, [&](const QString& line) { log << line; });
        connect(&worker, &TFtpThread::failed, this,
                [&](const QString& message) { failure = message; });
        connect(&worker, &TFtpThread::completed, this, [&] { completed = true; });
        worker.run();  // on this thread, so that the cut comes while the file is on its way
        QVERIFY2(completed, qPrintable(failure));

        // One log line per resume, giving the byte it resumed at and the size (16777216 here). The
        // pattern is anchored to the whole line.
        const QRegularExpression resumedLine(
            QStringLiteral("^Resumed brelmusic/big song.mp3 at byte (\\d+) of %1$")
                .arg(song.size()));
        const QStringList resumed = log.filter(resumedLine);
        QCOMPARE(resumed.size(), 1);
        const qint64 offset = resumedLine.match(resumed.first()).captured(1).toLongLong();
        // No earlier than 64 KB, and short of the whole song.
        QVERIFY2(offset >= 64 * 1024 && offset < song.size(), qPrintable(resumed.first()));
        if (kind == QLatin1String("ftp")) {
            // The server was asked to append, not to start the file again.
            QVERIFY(server.commands().contains(
                QRegularExpression(QStringLiteral("^APPE .*\\.big song\\.mp3\\.brelpart$"),
                                   QRegularExpression::MultilineOption)));
        }
        // Every local file arrives byte for byte, the resumed song included, and no temporary name
        // is left.
        for (const QString& file : filesBelow(local.path())) {
            QCOMPARE(readAll(root.path() + file), readAll(local.path() + file));
        }
        for (const QString& file : filesBelow(root.path())) {
            QVERIFY2(!file.endsWith(QLatin1String(".brelpart")), qPrintable(file));
        }
    }

    void changesOnlyAgainstRealServers_data() {
        QTest::addColumn<QString>("kind");
        // FTP, FTP over TLS and SFTP go through the same sequence of runs.
        QTest::newRow("FTP") << QStringLiteral("ftp");
        QTest::newRow("FTP over TLS") << QStringLiteral("ftps");
        QTest::newRow("SFTP") << QStringLiteral("sftp");
    }
    // The life of a published folder uploaded again and again.
    void changesOnlyAgainstRealServers() {
        QFETCH(QString, kind);
        ScratchFolder local;
        ScratchFolder root;
        local.write("musicplayer.htm"_s, "<html>player</html>");
        local.write("brelmusic/mp3player.xml"_s, "<musicplayer/>");
        local.write("brelmusic/radio/Lied eins.mp3"_s, PatternBytes(300 * 1024, 11));
        local.write("brelmusic/images/cover.jpg"_s, PatternBytes(5000, 3));
        AnyLocalServer server(kind, root.path());
        START_ANY_SERVER(server);
        const QString rootPath = root.path();

        // First upload: everything, under temporary names, then the manifest.
        RunResult first = runUpload(server, local.path(), {});
        QVERIFY2(first.completed, qPrintable(first.failure));
        // The summary fields are sent, unchanged and removed; here four files are sent.
        QCOMPARE(first.summary, (QList<int>{4, 0, 0}));
        QStringList expected = filesBelow(local.path());
        // The server holds the four files plus the manifest.
        expected << QString::fromLatin1(kManifestName);
        expected.sort();
        QCOMPARE(filesBelow(rootPath), expected);
        for (const QString& file : filesBelow(local.path())) {
            QCOMPARE(readAll(rootPath + file), readAll(local.path() + file));
        }

        // Unchanged: nothing is sent, not even the manifest.
        const QMap<QString, QByteArray> before = snapshot(rootPath);
        RunResult again = runUpload(server, local.path(), {});
        QVERIFY2(again.completed, qPrintable(again.failure));
        // Four files unchanged and none started; the snapshot shows the manifest was not rewritten
        // either.
        QCOMPARE(again.summary, (QList<int>{0, 4, 0}));
        QVERIFY(again.started.isEmpty());
        QCOMPARE(snapshot(rootPath), before);

        // One file edited, its size unchanged: the hash finds it.
        local.write("brelmusic/mp3player.xml"_s, "<musicplayeR/>");
        // "<musicplayeR/>" has the same 14 bytes as before, so only the hash reveals the change.
        RunResult edited = runUpload(server, local.path(), {});
        QVERIFY2(edited.completed, qPrintable(edited.failure));
        QCOMPARE(edited.started, QStringList{"brelmusic/mp3player.xml"_s});
        QCOMPARE(readAll(rootPath + "brelmusic/mp3player.xml"_s), QByteArray("<musicplayeR/>"));

        // A dry run lists and changes nothing.
        local.write("musicplayer.htm"_s, "<html>new player</html>");
        // "<html>new player</html>" is 23 bytes, cover.jpg is gone locally, and byhand.txt is a
        // server file that no manifest lists.
        QVERIFY(QFile::remove(local.path() + "brelmusic/images/cover.jpg"_s));
        root.write("byhand.txt"_s, "the user put this here");
        const QMap<QString, QByteArray> beforeDry = snapshot(rootPath);
        UploadOptions dry;
        dry.dryRun = true;
        dry.removeDeleted = true;
        RunResult planned = runUpload(server, local.path(), dry);
        QVERIFY2(planned.completed, qPrintable(planned.failure));
        // One to send (musicplayer.htm), two unchanged (the xml and the song), one to remove
        // (cover.jpg).
        QCOMPARE(planned.summary, (QList<int>{1, 2, 1}));
        QVERIFY(planned.planned.contains("remove brelmusic/images/cover.jpg"_s));
        QVERIFY(
            planned.planned.contains(QStringLiteral("send musicplayer.htm (%1 bytes)").arg(23)));
        QCOMPARE(snapshot(rootPath), beforeDry);

        // Removal takes what the manifest listed; the user's own file survives.
        UploadOptions removing;
        removing.removeDeleted = true;
        RunResult removed = runUpload(server, local.path(), removing);
        QVERIFY2(removed.completed, qPrintable(removed.failure));
        // The real run reports the same counts the dry run planned.
        QCOMPARE(removed.summary, (QList<int>{1, 2, 1}));
        QVERIFY(!QFile::exists(rootPath + "brelmusic/images/cover.jpg"_s));
        // byhand.txt survives because the manifest never listed it.
        QCOMPARE(readAll(rootPath + "byhand.txt"_s), QByteArray("the user put this here"));

        // The manifest deleted on the server: sizes decide, so an edit of the same size goes
        // unseen while one that changes the size is sent.
        QVERIFY(QFile::remove(rootPath + QString::fromLatin1(kManifestName)));
        // The xml stays at 14 bytes, matching the server's size; the page grows from 23 to 33
        // bytes.
        local.write("brelmusic/mp3player.xml"_s, "<musicplayeX/>");
        local.write("musicplayer.htm"_s, "<html>a longer player page</html>");
        RunResult bySize = runUpload(server, local.path(), {});
        QVERIFY2(bySize.completed, qPrintable(bySize.failure));
        QCOMPARE(bySize.started, QStringList{"musicplayer.htm"_s});
        // The run writes a new manifest.
        QVERIFY(QFile::exists(rootPath + QString::fromLatin1(kManifestName)));
        for (const QString& file : filesBelow(rootPath)) {
            // No temporary name is left behind.
            QVERIFY2(!file.endsWith(QLatin1String(".brelpart")), qPrintable(file));
        }
    }
};

BREL_TEST_GUILESS_MAIN(TestUploadChanges)
#include "tst_UploadChanges.moc"
