/*
 * Tests SongCheck, which checks song files and pictures either under a working folder or by
 * probing their web addresses, and then emits finished with a flag telling whether it was cut
 * short. checked() runs a whole check through a QSignalSpy and fails the test on a timeout, a
 * cut-short run, or fewer checked items than given. Remote rows use the local song server, whose
 * paths each answer in one particular way. Local rows write files into scratch folders. Other
 * slots call MixedContentFindings, NeedsCheckBeforePublish, SummarizeFindings and SummaryLine
 * directly, without a running check. Expected texts are mostly matched as substrings, so a row
 * pins only its key phrase.
 */
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QtTest>

#include "LocalSongServer.h"
#include "TestMain.h"

using namespace Qt::StringLiterals;
#include "songcheck/RemoteFindings.h"
#include "songcheck/SongCheck.h"

namespace {

// Builds one item in album "Album", with the song at index song titled "Song <index>". The field
// defaults to the song's file field and the song to 0.
CheckedMedia media(const QString& value, const QString& field = SongMediaFields::file(),
                   int song = 0) {
    return CheckedMedia{0,     song, QStringLiteral("Album"), QStringLiteral("Song %1").arg(song),
                        field, value};
}

// Connect and total limits of 5 and 10 seconds keep a failing probe well inside checked()'s
// 30-second wait.
ProbeLimits quickLimits() {
    ProbeLimits limits;
    limits.connectTimeoutMs = 5000;
    limits.totalTimeoutMs = 10000;
    return limits;
}

// Starts from Fine, so an empty list reports Fine, and qMax keeps the larger level by the enum's
// order.
FindingLevel worstLevel(const QList<SongFinding>& findings) {
    FindingLevel worst = FindingLevel::Fine;
    for (const SongFinding& finding : findings) {
        worst = qMax(worst, finding.level);
    }
    return worst;
}

// Each finding becomes "Level: text" on its own line. The result serves both substring checks and
// failure messages.
QString texts(const QList<SongFinding>& findings) {
    QStringList all;
    for (const SongFinding& finding : findings) {
        all << FindingLevelName(finding.level) + QStringLiteral(": ") + finding.text;
    }
    return all.join(QLatin1Char('\n'));
}

// Runs a whole check and returns its findings; fails the test when it does not finish.
QList<SongFinding> checked(const QList<CheckedMedia>& items, const SongCheck::Options& options) {
    SongCheck check;
    QSignalSpy finished(&check, &SongCheck::finished);
    check.start(items, options);
    // The spy waits up to 30 seconds. Without a finished signal the test fails and gets no
    // findings.
    if (!finished.wait(30000)) {
        QTest::qFail("the check did not finish", __FILE__, __LINE__);
        return {};
    }
    // The signal's first argument is true for a cut-short run, and a full run must count every
    // given item as checked.
    if (finished.first().first().toBool() || check.checkedCount() != items.size()) {
        QTest::qFail("the check was cut short", __FILE__, __LINE__);
    }
    return check.findings();
}

}  // namespace

// The song server starts once for all slots. m_work is one shared scratch folder, passed as the
// working folder in tests that do not write files.
class TestSongCheck : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { START_SONG_SERVER(m_server); }
    void remoteAnswers_data();
    void remoteAnswers();
    void serverThatNeverAnswersTimesOut();
    void cancelStopsEveryTransferAtOnce();
    void httpSongOnHttpsSite();
    void mixedContent_data();
    void mixedContent();
    void localFiles_data();
    void localFiles();
    void shareLinkIsReportedWithoutFetchingIt();
    void checkBeforePublish_data();
    void checkBeforePublish();
    void summaryCountsSongsOnceAndSortsFindings();

private:
    LocalSongServer m_server;
    ScratchFolder m_work;
};

void TestSongCheck::remoteAnswers_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("field");
    QTest::addColumn<FindingLevel>("level");
    QTest::addColumn<QString>("says");  // "%1" stands for the server's address

    const QString file = SongMediaFields::file();
    const QString picture = SongMediaFields::picture();
    // For the good 4100-byte file, the single Fine text names the media type, the byte count and
    // that seeking works.
    QTest::newRow("audio/mpeg with range") << u"/good.mp3"_s << file << FindingLevel::Fine
                                           << u"Fine: audio/mpeg, 4100 bytes, seeking works."_s;
    QTest::newRow("range ignored") << u"/norange.mp3"_s << file << FindingLevel::Warning
                                   << u"ignores range requests: seeking will not work"_s;
    // A song served with a generic type is only a warning, and the finding quotes the type the
    // server sent.
    QTest::newRow("octet-stream") << u"/octet.mp3"_s << file << FindingLevel::Warning
                                  << u"\"application/octet-stream\", not as \"audio/mpeg\""_s;
    QTest::newRow("404") << u"/missing.mp3"_s << file << FindingLevel::Error
                         << u"answers 404 (not found)"_s;
    QTest::newRow("500") << u"/broken.mp3"_s << file << FindingLevel::Error
                         << u"answers 500 (a server error)"_s;
    // Two hops are followed, and the final address is reported, with %1 filled by the server root.
    QTest::newRow("two redirects to a good file")
        << u"/hop1.mp3"_s << file << FindingLevel::Fine
        << u"Reached through 2 redirects at %1/good.mp3."_s;
    // Redirects that come back to an earlier address end in an error instead of running forever.
    QTest::newRow("redirect loop")
        << u"/loop-a.mp3"_s << file << FindingLevel::Error << u"redirects in a loop"_s;
    // A server that refuses HEAD still leads to Fine here, so that refusal alone makes no problem
    // finding.
    QTest::newRow("HEAD refused") << u"/nohead.mp3"_s << file << FindingLevel::Fine
                                  << u"seeking works"_s;
    QTest::newRow("web page sent as audio")
        << u"/page.mp3"_s << file << FindingLevel::Error << u"leads to a web page, not to a file"_s;
    // A Content-Range that does not match the requested bytes is a warning, and the finding quotes
    // the header as sent.
    QTest::newRow("wrong Content-Range") << u"/badrange.mp3"_s << file << FindingLevel::Warning
                                         << u"wrong Content-Range (\"bytes 100-101/4100\")"_s;
    // The header's control characters do not reach the finding as sent. The expected text shows
    // them replaced.
    QTest::newRow("control characters in a header")
        << u"/escape.mp3"_s << file << FindingLevel::Warning
        << u"The server calls the song \"audio/?[31mred\", not \"audio/mpeg\""_s;
    // Headers that never end must give an error rather than a check that never finishes.
    QTest::newRow("endless headers") << u"/huge-headers.mp3"_s << file << FindingLevel::Error
                                     << u"reply headers are too large"_s;
    // For the picture field, an image type with its size is Fine. A missing picture and a song in
    // its place are only warnings.
    QTest::newRow("picture") << u"/picture.jpg"_s << picture << FindingLevel::Fine
                             << u"image/jpeg, 516 bytes."_s;
    QTest::newRow("missing picture is a warning")
        << u"/gone.jpg"_s << picture << FindingLevel::Warning
        << u"answers 404 (not found) for this address: the player shows no picture."_s;
    QTest::newRow("song where a picture should be")
        << u"/good.mp3"_s << picture << FindingLevel::Warning << u"not as an image"_s;
}

void TestSongCheck::remoteAnswers() {
    QFETCH(QString, path);
    QFETCH(QString, field);
    QFETCH(FindingLevel, level);
    QFETCH(QString, says);
    const QList<SongFinding> findings =
        checked({media(m_server.address(path), field)}, {m_work.path(), QString(), quickLimits()});
    QVERIFY2(!findings.isEmpty(), "no finding");
    QVERIFY2(worstLevel(findings) == level, qPrintable(texts(findings)));
    // The server root is put into says before the substring test, so redirect rows can name the
    // final address.
    QVERIFY2(texts(findings).contains(says.arg(m_server.address(QString()))),
             qPrintable(texts(findings)));
    // A fine file gets one finding; a problem is never reported as fine besides.
    if (level == FindingLevel::Fine) {
        QCOMPARE(findings.size(), 1);
    }
    for (const SongFinding& finding : findings) {
        QVERIFY(level == FindingLevel::Fine || finding.level != FindingLevel::Fine);
    }
}

void TestSongCheck::serverThatNeverAnswersTimesOut() {
    ProbeLimits limits = quickLimits();
    // One second in total for a server that never answers. The single error must arrive well under
    // five seconds, which shows the total limit ends the transfer.
    limits.totalTimeoutMs = 1000;
    QElapsedTimer clock;
    clock.start();
    const QList<SongFinding> findings = checked(
        {media(m_server.address(QStringLiteral("/hang.mp3")))}, {m_work.path(), QString(), limits});
    QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(findings.size(), 1);
    QCOMPARE(findings.first().level, FindingLevel::Error);
    QVERIFY2(findings.first().text.startsWith(QLatin1String("The server did not answer in time")),
             qPrintable(findings.first().text));
}

void TestSongCheck::cancelStopsEveryTransferAtOnce() {
    ProbeLimits limits = quickLimits();
    limits.totalTimeoutMs = 120000;  // left alone, the check would wait two minutes
    QList<CheckedMedia> items;
    // Twelve different query strings give twelve separate addresses, all on the path that never
    // answers.
    for (int i = 0; i < 12; ++i) {
        items << media(m_server.address(QStringLiteral("/hang.mp3?%1").arg(i)),
                       SongMediaFields::file(), i);
    }
    // A missing local file, the thirteenth item, lets the test see that checking has begun.
    items << media(QStringLiteral("radio/none.mp3"), SongMediaFields::file(), 12);
    SongCheck check;
    QSignalSpy finished(&check, &SongCheck::finished);
    check.start(items, {m_work.path(), QString(), limits});
    // The local file is reported at once; the servers hold every transfer open.
    QTRY_COMPARE(check.checkedCount(), 1);
    // The short wait gives the transfers time to open before cancel is timed.
    QTest::qWait(300);
    QVERIFY(check.isRunning());
    QElapsedTimer clock;
    clock.start();
    check.cancel();
    QVERIFY(finished.wait(5000));
    // Cancel must finish within one second, although each transfer could otherwise run for two
    // minutes.
    QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(finished.size(), 1);
    // true marks this finished signal as a cut-short run.
    QCOMPARE(finished.first().first().toBool(), true);
    QVERIFY(!check.isRunning());
    // Only the local item is counted, and none of the stopped transfers adds a checked item.
    QCOMPARE(check.checkedCount(), 1);
    // Nothing arrives late from the stopped transfers.
    QTest::qWait(200);
    QCOMPARE(check.checkedCount(), 1);
    QCOMPARE(finished.size(), 1);
}

void TestSongCheck::httpSongOnHttpsSite() {
    const QString song = m_server.address(QStringLiteral("/good.mp3"));
    const QList<SongFinding> findings =
        checked({media(song)},
                {m_work.path(), QStringLiteral("https://www.example.org/music/"), quickLimits()});
    // The song is fine on the server, so the one finding is the mixed-content warning.
    QCOMPARE(findings.size(), 1);
    QCOMPARE(findings.first().level, FindingLevel::Warning);
    QVERIFY(findings.first().text.contains(QLatin1String("browsers block it")));
    QCOMPARE(findings.first().fix.value, QStringLiteral("https://") + song.mid(7));
}

void TestSongCheck::mixedContent_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("site");
    QTest::addColumn<QString>("fix");  // empty: no warning

    QTest::newRow("http on https") << u"http://music.example/a.mp3"_s << u"https://example.org"_s
                                   << u"https://music.example/a.mp3"_s;
    // Schemes are compared without regard to case, and the suggested address is written with a
    // lower-case scheme.
    QTest::newRow("capital scheme") << u"HTTP://music.example/a.mp3"_s << u"HTTPS://example.org/"_s
                                    << u"https://music.example/a.mp3"_s;
    QTest::newRow("https on https")
        << u"https://music.example/a.mp3"_s << u"https://example.org"_s << u""_s;
    QTest::newRow("http on http") << u"http://music.example/a.mp3"_s << u"http://example.org"_s
                                  << u""_s;
    // An empty site means the site is unknown, so no warning is made.
    QTest::newRow("site unknown") << u"http://music.example/a.mp3"_s << u""_s << u""_s;
}

void TestSongCheck::mixedContent() {
    QFETCH(QString, address);
    QFETCH(QString, site);
    QFETCH(QString, fix);
    // Called directly on one item, with no running check and no server.
    const QList<SongFinding> findings = MixedContentFindings(media(address), site);
    QCOMPARE(findings.size(), fix.isEmpty() ? 0 : 1);
    if (!fix.isEmpty()) {
        QCOMPARE(findings.first().level, FindingLevel::Warning);
        QCOMPARE(findings.first().fix.value, fix);
    }
}

void TestSongCheck::localFiles_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("field");
    // value is what the song names and onDisk is where a file really lies under work/, so the two
    // may differ.
    QTest::addColumn<QString>("onDisk");  // file written below the working folder, or nothing
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<FindingLevel>("level");
    QTest::addColumn<QString>("says");

    const QString file = SongMediaFields::file();
    // Two small contents that their rows describe as an ID3 tag and a frame header. Both must pass
    // as MP3.
    const QByteArray id3 = QByteArray("ID3\x04\x00\x00", 6) + QByteArray(64, '\0');
    const QByteArray frame = QByteArray("\xff\xfb\x90\x64", 4) + QByteArray(64, '\0');
    QTest::newRow("good, ID3 tag") << u"radio/good.mp3"_s << file << u"radio/good.mp3"_s << id3
                                   << FindingLevel::Fine << u"The MP3 file is in the project."_s;
    QTest::newRow("good, frame header") << u"radio/frame.mp3"_s << file << u"radio/frame.mp3"_s
                                        << frame << FindingLevel::Fine << u"in the project"_s;
    // The name on disk differs from the song's path only in letter case and still counts as
    // present.
    QTest::newRow("letter case differs") << u"Radio/LOUD.mp3"_s << file << u"radio/loud.mp3"_s
                                         << id3 << FindingLevel::Fine << u"in the project"_s;
    QTest::newRow("missing") << u"radio/none.mp3"_s << file << u""_s << QByteArray()
                             << FindingLevel::Error
                             << u"The file radio/none.mp3 is not in the project"_s;
    QTest::newRow("text file renamed .mp3")
        << u"radio/notes.mp3"_s << file << u"radio/notes.mp3"_s << QByteArray("Shopping list\n")
        << FindingLevel::Error << u"is not an MP3 file"_s;
    // Content that is not recognised, and an empty file, are both errors.
    QTest::newRow("empty file") << u"radio/empty.mp3"_s << file << u"radio/empty.mp3"_s
                                << QByteArray() << FindingLevel::Error << u"is not an MP3 file"_s;
    // Writing radio/folder.mp3/x makes a folder by the song's name, and a folder counts as not in
    // the project.
    QTest::newRow("a folder named .mp3") << u"radio/folder.mp3"_s << file << u"radio/folder.mp3/x"_s
                                         << id3 << FindingLevel::Error << u"not in the project"_s;
    // Written to root/work/../outside.mp3, which is root/outside.mp3. The file exists but lies
    // outside the working folder.
    QTest::newRow("outside the project")
        << u"../outside.mp3"_s << file << u"../outside.mp3"_s << id3 << FindingLevel::Error
        << u"lies outside the project"_s;
    // An empty value, a scheme with no host, and a scheme browsers do not load are all errors.
    QTest::newRow("no file") << u""_s << file << u""_s << QByteArray() << FindingLevel::Error
                             << u"has no music file"_s;
    QTest::newRow("bare http://") << u"http://"_s << file << u""_s << QByteArray()
                                  << FindingLevel::Error << u"only \"http://\""_s;
    QTest::newRow("ftp address") << u"ftp://example.org/a.mp3"_s << file << u""_s << QByteArray()
                                 << FindingLevel::Error << u"Browsers do not load files"_s;
    // Pictures are only checked for presence. A missing one is a warning, and the content of one
    // that exists is not inspected.
    QTest::newRow("missing picture")
        << u"images/gone.jpg"_s << SongMediaFields::picture() << u""_s << QByteArray()
        << FindingLevel::Warning << u"the player shows no picture"_s;
    QTest::newRow("picture is not sniffed")
        << u"images/p.jpg"_s << SongMediaFields::picture() << u"images/p.jpg"_s
        << QByteArray("JPEG?") << FindingLevel::Fine << u"The picture is in the project."_s;
}

void TestSongCheck::localFiles() {
    QFETCH(QString, value);
    QFETCH(QString, field);
    QFETCH(QString, onDisk);
    QFETCH(QByteArray, content);
    QFETCH(FindingLevel, level);
    QFETCH(QString, says);
    ScratchFolder root;
    // The working folder is made even when no file is written, so missing files are looked up in a
    // real, empty folder.
    const QString work = root.path() + QStringLiteral("work/");
    QDir().mkpath(work);
    if (!onDisk.isEmpty()) {
        root.write(QStringLiteral("work/") + onDisk, content);
    }
    // Default probe limits, since every row names a local path or an address that is not on the
    // server.
    const QList<SongFinding> findings = checked({media(value, field)}, {work, QString(), {}});
    QCOMPARE(findings.size(), 1);
    QVERIFY2(findings.first().level == level, qPrintable(texts(findings)));
    QVERIFY2(findings.first().text.contains(says), qPrintable(texts(findings)));
}

void TestSongCheck::shareLinkIsReportedWithoutFetchingIt() {
    ProbeLimits limits;
    limits.connectTimeoutMs = 1;  // a fetch could not succeed, and would say something else
    const QString link = QStringLiteral("https://www.dropbox.com/s/k3y/song.mp3?dl=0");
    const QList<SongFinding> findings = checked({media(link)}, {m_work.path(), QString(), limits});
    QCOMPARE(findings.size(), 1);
    QCOMPARE(findings.first().level, FindingLevel::Error);
    // The single error comes from the link's shape, and the suggested address only turns dl=0 into
    // dl=1.
    QVERIFY(findings.first().text.startsWith(QLatin1String("This is a Dropbox share link")));
    QCOMPARE(findings.first().fix.value,
             QStringLiteral("https://www.dropbox.com/s/k3y/song.mp3?dl=1"));
}

void TestSongCheck::checkBeforePublish_data() {
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("pictures");
    QTest::addColumn<bool>("needed");

    // A check is needed once any item is remote, missing locally, or empty. All named local files
    // being present needs none.
    QTest::newRow("local files present") << QStringList{u"radio/a.mp3"_s, u"radio/b.mp3"_s}
                                         << QStringList{u"images/p.jpg"_s} << false;
    QTest::newRow("a song from the web")
        << QStringList{u"radio/a.mp3"_s, u"https://x.example/b.mp3"_s} << QStringList{} << true;
    QTest::newRow("a picture from the web")
        << QStringList{u"radio/a.mp3"_s} << QStringList{u"http://x.example/p.jpg"_s} << true;
    QTest::newRow("a missing local song")
        << QStringList{u"radio/a.mp3"_s, u"radio/gone.mp3"_s} << QStringList{} << true;
    QTest::newRow("a missing local picture")
        << QStringList{u"radio/a.mp3"_s} << QStringList{u"images/gone.jpg"_s} << true;
    QTest::newRow("a song without a file") << QStringList{u""_s} << QStringList{} << true;
}

void TestSongCheck::checkBeforePublish() {
    QFETCH(QStringList, files);
    QFETCH(QStringList, pictures);
    QFETCH(bool, needed);
    ScratchFolder work;
    // The three files the rows name as present. Their content is a few bytes only.
    work.write(QStringLiteral("radio/a.mp3"), "ID3");
    work.write(QStringLiteral("radio/b.mp3"), "ID3");
    work.write(QStringLiteral("images/p.jpg"), "JPEG");
    QList<CheckedMedia> items;
    for (const QString& file : files) {
        items << media(file);
    }
    for (const QString& picture : pictures) {
        items << media(picture, SongMediaFields::picture());
    }
    QCOMPARE(SongCheck::NeedsCheckBeforePublish(items, work.path()), needed);
}

// Song 0 has a server error and a missing-picture warning, and song 1 has a missing file. Three
// findings over two songs must count as 2 songs, not 3 items.
void TestSongCheck::summaryCountsSongsOnceAndSortsFindings() {
    ScratchFolder work;
    const QList<CheckedMedia> items{
        media(m_server.address(QStringLiteral("/missing.mp3")), SongMediaFields::file(), 0),
        media(QStringLiteral("images/gone.jpg"), SongMediaFields::picture(), 0),
        media(QStringLiteral("radio/gone.mp3"), SongMediaFields::file(), 1),
    };
    const QList<SongFinding> findings = checked(items, {work.path(), QString(), quickLimits()});
    // The local answers come first, the server's later; the result is in playlist order.
    QCOMPARE(findings.size(), 3);
    // Each finding is matched to the item at the same index by its value.
    QCOMPARE(findings.at(0).media.value, items.at(0).value);
    QCOMPARE(findings.at(1).media.value, items.at(1).value);
    QCOMPARE(findings.at(2).media.value, items.at(2).value);
    const SongCheckSummary summary = SummarizeFindings(items, findings);
    // The 404 and the missing file are the 2 errors, and the missing picture is the 1 warning.
    QCOMPARE(SummaryLine(summary), QStringLiteral("2 songs checked, 2 errors, 1 warnings"));
}

BREL_TEST_GUILESS_MAIN(TestSongCheck)
#include "tst_SongCheck.moc"
