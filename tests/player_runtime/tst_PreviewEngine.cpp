// The player movie as the live preview shows it: Qt WebEngine loads the movie from the local
// preview server with local file access off, and the runtime must read mp3player.xml beside it
// and play its songs.
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QTest>
#include <QVariant>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include "TestMain.h"
#include "platform/FolderCopy.h"
#include "platform/PreviewServer.h"
#include "platform/ShockwaveDurud.h"

namespace {

// BREL_DATA_DIR must expand to a string literal, since it joins with "/" by literal concatenation
// at compile time.
QString dataPath(const char* relative) {
    return QStringLiteral(BREL_DATA_DIR "/") + QLatin1String(relative);
}

// A working folder as New makes it: the skin, then files/common, then the project's document.
QString makeProject(const ScratchFolder& scratch, const char* skin, const QByteArray& document) {
    // The trailing slash matters because callers append file names directly, for example work +
    // "mp3player.xml".
    const QString work = scratch.path() + QStringLiteral("work/");
    // If either copy fails, the function returns an empty path before writing anything else. Every
    // test checks for that with QVERIFY before showing the movie.
    if (!CopyFolderTree(dataPath("Skins/") + QLatin1String(skin), work) ||
        !CopyFolderTree(dataPath("files/common"), work)) {
        return {};
    }
    // An empty document still creates the file, which is why the missing-document tests remove it
    // and verify that the removal succeeded.
    scratch.write(QStringLiteral("work/mp3player.xml"), document);
    // Places a real audio file under radio/ so the playback test has something the page's audio
    // element can decode.
    scratch.write(QStringLiteral("work/radio/tone.mp3"),
                  readAll(fixturePath(QStringLiteral("player/tone.mp3"))));
    return work;
}

// runJavaScript answers asynchronously, so a nested event loop blocks until the callback quits it.
// Capturing the locals by reference holds only because exec() returns after the callback has run.
// If the page never answers, this call never returns.
QVariant evaluate(QWebEnginePage& page, const QString& script) {
    QVariant result;
    QEventLoop loop;
    page.runJavaScript(script, [&](const QVariant& value) {
        result = value;
        loop.quit();
    });
    loop.exec();
    return result;
}

// Polls `condition` every 50 ms until it is true or the deadline passes, 20 s by default. qWait
// keeps events flowing so the page can load in the meantime. A null result, such as kState before
// the player exists, converts to false and polling goes on.
bool waitFor(QWebEnginePage& page, const QString& condition, int milliseconds = 20000) {
    QDeadlineTimer deadline(milliseconds);
    while (!deadline.hasExpired()) {
        if (evaluate(page, condition).toBool())
            return true;
        QTest::qWait(50);
    }
    return false;
}

// With file URLs off, the movie can reach mp3player.xml only through the preview server's address.
// With the gesture requirement off, the audio can start without a click. Both settings are made
// before setUrl, so the first load already uses them.
void showMovie(QWebEnginePage& page, const QString& work) {
    QWebEngineSettings* settings = page.settings();
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    settings->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);
    page.setUrl(PreviewServer::shared().addressOf(work + QStringLiteral("mp3player.swf")));
}

// Yields the data-brel-state of the first player element, or null before the runtime has created
// one. Tests append " === 'ready'" or " === 'error'" to turn it into a waitFor condition.
const QString kState = QStringLiteral(
    "(function(){var r=document.querySelector('[data-brel-player]');"
    "return r ? r.getAttribute('data-brel-state') : null;})()");

}  // namespace

class TestPreviewEngine : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void readsTheDocumentBesideTheMovie_data();
    void readsTheDocumentBesideTheMovie();
    void playsALocalSong();
    void reportsAMissingDocument();
    void speaksThePreviewLanguage();
};

// Each row copies a different skin, so the same playlist must come out identically under every
// skin.
void TestPreviewEngine::readsTheDocumentBesideTheMovie_data() {
    QTest::addColumn<QByteArray>("skin");
    QTest::newRow("mini") << QByteArrayLiteral("mini-pebble");
    QTest::newRow("pod") << QByteArrayLiteral("pod-aurora");
    QTest::newRow("bar") << QByteArrayLiteral("bar-ribbon");
}

void TestPreviewEngine::readsTheDocumentBesideTheMovie() {
    QFETCH(QByteArray, skin);
    ScratchFolder scratch;
    const QString work = makeProject(scratch, skin.constData(),
                                     readAll(fixturePath(QStringLiteral("player/playlist.xml"))));
    QVERIFY(!work.isEmpty());
    QWebEnginePage page;
    showMovie(page, work);
    QVERIFY(waitFor(page, kState + QStringLiteral(" === 'ready'")));
    // Joins the trimmed text of every chooser option in document order with '|', so a single
    // comparison covers the prompt, each album heading with its song count, the songs under it and
    // the non-ASCII title.
    const QString options =
        evaluate(page,
                 QStringLiteral(
                     "Array.prototype.map.call(document.querySelectorAll('.brel-chooser option'),"
                     "function(o){return o.textContent.trim();}).join('|')"))
            .toString();
    QCOMPARE(options,
             QStringLiteral("Pick a shelf:|Morning (2)|Sunrise|Coffee|Evening (1)|Sunset Ω"));
    // The title field shows the first song, Sunrise, without any play command.
    QCOMPARE(
        evaluate(page,
                 QStringLiteral(
                     "document.querySelector('[data-brel=\"title\"] .brel-value').textContent"))
            .toString(),
        QStringLiteral("Sunrise"));
}

void TestPreviewEngine::playsALocalSong() {
    ScratchFolder scratch;
    QByteArray document = readAll(fixturePath(QStringLiteral("player/playlist.xml")));
    // The replacement needs the fixture's exact spelling. If it does not match, the document stays
    // unchanged and the test times out waiting for playback.
    document.replace(QByteArrayLiteral("\"play_start\" value=\"no\""),
                     QByteArrayLiteral("\"play_start\" value=\"yes\""));
    const QString work = makeProject(scratch, "pod-aurora", document);
    QVERIFY(!work.isEmpty());
    QWebEnginePage page;
    showMovie(page, work);
    QVERIFY(waitFor(page, kState + QStringLiteral(" === 'ready'")));
    const QString audio =
        QStringLiteral("document.querySelector('[data-brel-player]').brelPlayer.audio");
    // A playing position past 0.3 s shows the audio actually advanced, not merely that a source
    // was set.
    const bool played = waitFor(page, audio + QStringLiteral(".currentTime > 0.3"));
    // On failure, the message shows the media error code (null when there is no error) and the
    // player's status text, which separates a decoding problem from a loading problem.
    QVERIFY2(
        played,
        qPrintable(
            QStringLiteral("audio error code %1, status \"%2\"")
                .arg(evaluate(page, audio + QStringLiteral(".error && ") + audio +
                                        QStringLiteral(".error.code"))
                         .toString(),
                     evaluate(page,
                              QStringLiteral(
                                  "document.querySelector('[data-brel=\"status\"]').textContent"))
                         .toString())));
}

void TestPreviewEngine::reportsAMissingDocument() {
    ScratchFolder scratch;
    const QString work = makeProject(scratch, "mini-pebble", QByteArray());
    // Removing the file leaves a project with skin, common files and tone but no playlist. The
    // successful removal confirms that makeProject wrote the file.
    QVERIFY(QFile::remove(work + QStringLiteral("mp3player.xml")));
    QWebEnginePage page;
    showMovie(page, work);
    QVERIFY(waitFor(page, kState + QStringLiteral(" === 'error'")));
    QVERIFY(evaluate(page,
                     QStringLiteral("document.querySelector('[data-brel=\"status\"]').textContent"))
                .toString()
                .contains(QStringLiteral("playlist file")));
}

// The preview control asks for the program's language, and the player's own messages follow it.
void TestPreviewEngine::speaksThePreviewLanguage() {
    ScratchFolder scratch;
    const QString work = makeProject(scratch, "mini-pebble", QByteArray());
    QVERIFY(QFile::remove(work + QStringLiteral("mp3player.xml")));
    // Here the page belongs to the preview control rather than the test. The language is set
    // before setMovie, so it is in place when the movie loads, and the page is reached through the
    // control's view.
    TShockwaveDurudEx preview;
    preview.setPreferredLanguage(QStringLiteral("de"));
    preview.setMovie(work + QStringLiteral("mp3player.swf"));
    QWebEnginePage& page = *preview.view()->page();
    QVERIFY(waitFor(page, kState + QStringLiteral(" === 'error'")));
    // navigator.language shows the preference reached the page, and the German word in the status
    // shows the player's own error message followed it.
    QCOMPARE(evaluate(page, QStringLiteral("navigator.language")).toString(), QStringLiteral("de"));
    QVERIFY(evaluate(page,
                     QStringLiteral("document.querySelector('[data-brel=\"status\"]').textContent"))
                .toString()
                .contains(QStringLiteral("Wiedergabeliste")));
}

// Uses the GUI main, not the GUI-less one the playlist tests use, because web pages need a GUI
// application.
BREL_TEST_MAIN(TestPreviewEngine)
#include "tst_PreviewEngine.moc"
