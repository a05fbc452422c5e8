/*
 * Tests the command-line check verb from end to end. Each case builds a project archive from a
 * skin's player document and runs RunCliVerb in process with captured output streams. It then
 * compares the exit status and the full standard output. makeProject swaps the document's station
 * element for one album of songs, writes a small text file as mp3player.swf and one local song,
 * and packs the folder with ZipEngine. Song addresses on the local server are written with a %1
 * placeholder, filled in per row, so expected texts do not depend on the port. The statuses seen
 * are 0 with warnings only, 1 with any error, and 2 when the project cannot be read.
 */
#include <QtTest>

#include "LocalSongServer.h"
#include "TestEnvironment.h"
#include "TestMain.h"

using namespace Qt::StringLiterals;
#include "cli/CommandLine.h"
#include "platform/ZipEngine.h"

namespace {

// Result of one verb run. status starts at -1 and is always overwritten with RunCliVerb's return
// value.
struct Outcome {
    int status = -1;
    QString out;
    QString err;
};

// Both streams write straight into the Outcome strings, and exeDir comes from the BREL_EXE_DIR
// build definition.
Outcome run(const QStringList& arguments) {
    Outcome outcome;
    QTextStream out(&outcome.out);
    QTextStream err(&outcome.err);
    CliContext context;
    context.exeDir = QStringLiteral(BREL_EXE_DIR);
    context.out = &out;
    context.err = &err;
    outcome.status = RunCliVerb(arguments, context);
    // QTextStream buffers its writes, so the strings can lack the last output until the streams
    // are flushed.
    out.flush();
    err.flush();
    return outcome;
}

struct Song {
    QString title;
    QString file;
};

// A project file whose one album `album` holds `songs`, with a good MP3 file "radio/good.mp3".
QString makeProject(const ScratchFolder& root, const QString& album, const QList<Song>& songs) {
    // Starts from the mini-pebble skin's document and keeps everything except its first station
    // element.
    QByteArray document = readAll(QStringLiteral(BREL_DATA_DIR "/Skins/mini-pebble/mp3player.xml"));
    // The album title and each song field are HTML-escaped, so a quote, ampersand or angle bracket
    // in a name cannot break the XML.
    QByteArray station = "<station name=\"" + album.toHtmlEscaped().toUtf8() + "\">";
    for (const Song& song : songs) {
        station += "<song><title>" + song.title.toHtmlEscaped().toUtf8() +
                   "</title><composer/><file>" + song.file.toHtmlEscaped().toUtf8() +
                   "</file><artistpic/><song_url/></song>";
    }
    station += "</station>";
    // Cuts from the first "<station" through the first "/>" after it, which assumes a self-closing
    // station element. For example, "<station" at 500 and "/>" at 520 give to = 522 and a 22-byte
    // span to replace.
    const qsizetype from = document.indexOf("<station");
    const qsizetype to = document.indexOf("/>", from) + 2;
    document.replace(from, to - from, station);
    root.write(QStringLiteral("work/mp3player.xml"), document);
    root.write(QStringLiteral("work/mp3player.swf"), "<!DOCTYPE html>");
    // The local song that rows name as radio/good.mp3, packed together with the document.
    root.write(QStringLiteral("work/radio/good.mp3"), QByteArray("ID3\x04", 4) + QByteArray(32, 0));
    const QString project = root.path() + QStringLiteral("project.ppl");
    // qFail only records the failure, and the function still returns the project path.
    if (!ZipEngine::pack(root.path() + QStringLiteral("work"), project)) {
        QTest::qFail("cannot pack the project", __FILE__, __LINE__);
    }
    return project;
}

}  // namespace

// All slots share one song server, started once in initTestCase. If that start fails, Qt Test
// fails initTestCase and runs none of the data rows.
class TestCheckVerb : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { START_SONG_SERVER(m_server); }
    void exitStatusAndOutput_data();
    void exitStatusAndOutput();
    void namesCannotSplitLinesOrColumns();
    void projectThatCannotBeRead_data();
    void projectThatCannotBeRead();

private:
    LocalSongServer m_server;
};

// Each expected out holds one tab-separated line per finding (album, title, level, text), then a
// summary line. The song at index i is titled "Song i" in album Road.
void TestCheckVerb::exitStatusAndOutput_data() {
    QTest::addColumn<QStringList>("songFiles");  // "%1" stands for the server's address
    QTest::addColumn<QStringList>("extra");      // arguments after the project
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out");

    QTest::newRow("all fine") << QStringList{u"radio/good.mp3"_s, u"%1/good.mp3"_s} << QStringList{}
                              << 0 << u"2 songs checked, 0 errors, 0 warnings\n"_s;
    QTest::newRow("a warning only")
        << QStringList{u"radio/good.mp3"_s, u"%1/norange.mp3"_s} << QStringList{} << 0
        << u"Road\tSong 1\twarning\tThe server ignores range requests: seeking will not work, "_s
           u"and Safari may not play the song at all.\n"_s
           u"2 songs checked, 0 errors, 1 warnings\n"_s;
    // Three errors from three different causes, printed in song order. Any error makes the status
    // 1.
    QTest::newRow("errors, in playlist order, with the fix")
        << QStringList{u"%1/missing.mp3"_s, u"radio/gone.mp3"_s,
                       u"https://www.dropbox.com/s/k/a.mp3"_s}
        << QStringList{} << 1
        << u"Road\tSong 0\terror\tThe server answers 404 (not found) for this address: the song "_s
           u"will not play.\n"_s
           u"Road\tSong 1\terror\tThe file radio/gone.mp3 is not in the project: the song will not "_s
           u"play.\n"_s
           u"Road\tSong 2\terror\tThis is a Dropbox share link: it opens a web page, not the file, "_s
           u"so the song will not play. Fix: https://www.dropbox.com/s/k/a.mp3?dl=1\n"_s
           u"3 songs checked, 3 errors, 0 warnings\n"_s;
    // With an https site, the http song on the local server gets a warning. %2 in the expected
    // text is later replaced by the server's host and port.
    QTest::newRow("site address")
        << QStringList{u"%1/good.mp3"_s} << QStringList{u"--site"_s, u"https://example.org/"_s} << 0
        << u"Road\tSong 0\twarning\tThe address starts with http: while the site is on https:, "_s
           u"so browsers block it on the page. Fix: https://%2/good.mp3\n"_s
           u"1 songs checked, 0 errors, 1 warnings\n"_s;
}

void TestCheckVerb::exitStatusAndOutput() {
    QFETCH(QStringList, songFiles);
    QFETCH(QStringList, extra);
    QFETCH(int, status);
    QFETCH(QString, out);
    // An empty path gives the bare server root, for example the root on port 8000, and that root
    // fills each %1.
    const QString server = m_server.address(QString());
    QList<Song> songs;
    for (int i = 0; i < songFiles.size(); ++i) {
        // Addresses on the test server name it as %1; local files have nothing to fill in.
        QString file = songFiles.at(i);
        file.replace(QStringLiteral("%1"), server);
        songs << Song{QStringLiteral("Song %1").arg(i), file};
    }
    ScratchFolder root;
    const QString project = makeProject(root, QStringLiteral("Road"), songs);
    const Outcome outcome = run(QStringList{QStringLiteral("check"), project} + extra);
    QCOMPARE(outcome.out, out.replace(QLatin1String("%2"), server.mid(7)));
    QCOMPARE(outcome.status, status);
}

// A project someone sent may hold tabs and line breaks in its titles.
void TestCheckVerb::namesCannotSplitLinesOrColumns() {
    ScratchFolder root;
    const QString project =
        makeProject(root, QStringLiteral("Road"),
                    {Song{QStringLiteral("One\tTwo\nThree"), QStringLiteral("radio/gone.mp3")}});
    // The only song is missing, so the status is 1 and the first output line is its finding.
    const Outcome outcome = run({QStringLiteral("check"), project});
    QCOMPARE(outcome.status, 1);
    // Only the first line is split, and it must have exactly four columns, with the tab and the
    // line break in the title each turned into one space.
    QCOMPARE(outcome.out.split(QLatin1Char('\n')).first().split(QLatin1Char('\t')),
             QStringList({QStringLiteral("Road"), QStringLiteral("One Two Three"),
                          QStringLiteral("error"),
                          QStringLiteral("The file radio/gone.mp3 is not in the project: the "
                                         "song will not play.")}));
}

void TestCheckVerb::projectThatCannotBeRead_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("missing file") << u"missing"_s;
    QTest::newRow("not an archive") << u"text"_s;
    QTest::newRow("archive without a document") << u"empty"_s;
    QTest::newRow("no project argument") << u"none"_s;
}

// Every kind must end with status 2, nothing on standard output, and standard error starting with
// the program name and verb.
void TestCheckVerb::projectThatCannotBeRead() {
    QFETCH(QString, kind);
    ScratchFolder root;
    QString project = root.path() + QStringLiteral("project.ppl");
    // For "missing" nothing is written, so the path names no file. For "none" the path is built
    // but never passed.
    if (kind == QLatin1String("text")) {
        root.write(QStringLiteral("project.ppl"), "not a zip archive");
    } else if (kind == QLatin1String("empty")) {
        // This archive packs without trouble but holds only a text file, with no player document.
        root.write(QStringLiteral("work/readme.txt"), "no document here");
        QVERIFY(ZipEngine::pack(root.path() + QStringLiteral("work"), project));
    }
    QStringList arguments{QStringLiteral("check")};
    if (kind != QLatin1String("none")) {
        arguments << project;
    }
    const Outcome outcome = run(arguments);
    QCOMPARE(outcome.status, 2);
    QVERIFY(outcome.out.isEmpty());
    QVERIFY(outcome.err.startsWith(QLatin1String("brelplayer check: ")));
}

BREL_TEST_GUILESS_MAIN(TestCheckVerb)
#include "tst_CheckVerb.moc"
