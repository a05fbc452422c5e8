#include <QtTest>

#include <QWebEnginePage>
#include <QWebEngineView>

#include "PageScript.h"
#include "TestMain.h"
#include "platform/ShockwaveDurud.h"

namespace {

constexpr int kPageTimeoutMs = 20000;

// Runs `script` in the control's page and returns its value (invalid after a time-out).
QVariant evaluate(TShockwaveDurudEx& control, const QString& script) {
    return evaluateIn(control.view()->page(), script);
}

QString elementText(TShockwaveDurudEx& control, const char* id) {
    return evaluate(control, QStringLiteral("(function(){var e=document.getElementById('%1');"
                                            "return e ? e.textContent : null;})()")
                                 .arg(QLatin1String(id)))
        .toString();
}

QString bodyText(TShockwaveDurudEx& control) {
    return evaluate(control, QStringLiteral("document.body ? document.body.innerText : ''"))
        .toString();
}

// A project folder holding the fixture movie and its data document.
QString copyFixtureMovie(const ScratchFolder& dir) {
    const QString movie = dir.write(QStringLiteral("Work/mp3player.swf"),
                                    readAll(fixturePath(QStringLiteral("preview/mp3player.swf"))));
    dir.write(QStringLiteral("Work/mp3player.xml"),
              readAll(fixturePath(QStringLiteral("preview/mp3player.xml"))));
    return movie;
}

// A movie with a fixed-size player box of w x h CSS pixels.
QByteArray fixedSizeMovie(int w, int h, const QByteArray& head = {}) {
    return "<!DOCTYPE html><html><head><meta charset=\"utf-8\">" + head +
           "<style>body{margin:0}#p{width:" + QByteArray::number(w) +
           "px;height:" + QByteArray::number(h) +
           "px;background:#468}</style></head><body><div id=\"p\"></div></body></html>";
}

// One second of silence as a 8 kHz, 8-bit mono WAV file.
QByteArray silentWav() {
    const int samples = 8000;
    QByteArray wav;
    QDataStream out(&wav, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    out << quint32(36 + samples);
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << quint16(1) << quint16(1) << quint32(8000) << quint32(8000) << quint16(1)
        << quint16(8);
    out.writeRawData("data", 4);
    out << quint32(samples);
    wav.append(QByteArray(samples, char(0x80)));
    return wav;
}

}  // namespace

class TestPreviewControl : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void startsAt100By100ShowingAll() {
        TShockwaveDurudEx control;
        QCOMPARE(control.size(), QSize(100, 100));
        QCOMPARE(control.ScaleMode(), int(TShockwaveDurudEx::ShowAll));
        QCOMPARE(control.Movie(), QString());
    }

    void movieReadsItsDataDocumentBesideIt() {
        ScratchFolder dir;
        const QString movie = copyFixtureMovie(dir);
        TShockwaveDurudEx control;
        control.show();
        control.setMovie(movie);
        QCOMPARE(control.Movie(), movie);
        QTRY_COMPARE_WITH_TIMEOUT(elementText(control, "out"),
                                  QStringLiteral("Morning Ridad, Évening Ridad"), kPageTimeoutMs);
        // Shown from the local server at the movie's own name, never from a file: address.
        const QUrl shownAt(evaluate(control, QStringLiteral("location.href")).toString());
        QCOMPARE(shownAt.scheme(), QStringLiteral("http"));
        QCOMPARE(shownAt.host(), QStringLiteral("127.0.0.1"));
        QVERIFY(shownAt.path().endsWith(QStringLiteral("/mp3player.swf")));
    }

    void settingTheSamePathAgainRereadsTheDocument() {
        ScratchFolder dir;
        const QString movie = copyFixtureMovie(dir);
        TShockwaveDurudEx control;
        control.show();
        control.setMovie(movie);
        QTRY_COMPARE_WITH_TIMEOUT(elementText(control, "out"),
                                  QStringLiteral("Morning Ridad, Évening Ridad"), kPageTimeoutMs);
        dir.write(QStringLiteral("Work/mp3player.xml"),
                  "<musicplayer><station name=\"Renamed\"/></musicplayer>");
        control.setMovie(movie);
        QTRY_COMPARE_WITH_TIMEOUT(elementText(control, "out"), QStringLiteral("Renamed"),
                                  kPageTimeoutMs);
    }

    void movieBeyondTheContentLimitStillLoads() {
        ScratchFolder dir;
        copyFixtureMovie(dir);
        // Far beyond the 2 MB that can be handed to the page directly.
        QByteArray big = readAll(fixturePath(QStringLiteral("preview/mp3player.swf")));
        const QByteArray padding = "<!-- " + QByteArray(3 * 1024 * 1024, 'x') + " --></body>";
        big.replace(QByteArrayLiteral("</body>"), padding);
        const QString movie = dir.write(QStringLiteral("Work/big.swf"), big);
        TShockwaveDurudEx control;
        control.show();
        control.setMovie(movie);
        QTRY_COMPARE_WITH_TIMEOUT(elementText(control, "out"),
                                  QStringLiteral("Morning Ridad, Évening Ridad"), kPageTimeoutMs);
    }

    void musicStartsWithoutAClick() {
        ScratchFolder dir;
        dir.write(QStringLiteral("radio/silence.wav"), silentWav());
        const QString movie = dir.write(
            QStringLiteral("mp3player.swf"),
            "<!DOCTYPE html><html><body><div id=\"out\">waiting</div><script>"
            "new Audio('radio/silence.wav').play()"
            ".then(function () { document.getElementById('out').textContent = 'playing'; })"
            ".catch(function (e) { document.getElementById('out').textContent = e.name; });"
            "</script></body></html>");
        TShockwaveDurudEx control;
        control.show();
        control.setMovie(movie);
        QTRY_COMPARE_WITH_TIMEOUT(elementText(control, "out"), QStringLiteral("playing"),
                                  kPageTimeoutMs);
    }

    void missingMovieShowsAnEmptyPage() {
        ScratchFolder dir;
        const QString movie = copyFixtureMovie(dir);
        TShockwaveDurudEx control;
        control.show();
        control.setMovie(movie);
        QTRY_COMPARE_WITH_TIMEOUT(elementText(control, "out"),
                                  QStringLiteral("Morning Ridad, Évening Ridad"), kPageTimeoutMs);
        QSignalSpy loaded(&control, &TShockwaveDurudEx::movieLoaded);
        control.setMovie(dir.path() + QStringLiteral("Work/none.swf"));
        QTRY_VERIFY_WITH_TIMEOUT(!loaded.isEmpty(), kPageTimeoutMs);
        QCOMPARE(bodyText(control), QString());
        QCOMPARE(elementText(control, "out"), QString());
    }

    void showAllFitsTheMovieKeepingProportions_data() {
        QTest::addColumn<QByteArray>("movie");
        QTest::addColumn<QSize>("controlSize");
        QTest::addColumn<QSize>("naturalSize");
        QTest::addColumn<qreal>("zoom");
        QTest::newRow("measured, grow")
            << fixedSizeMovie(200, 100) << QSize(400, 400) << QSize(200, 100) << qreal(2.0);
        QTest::newRow("measured, shrink by height")
            << fixedSizeMovie(200, 400) << QSize(300, 200) << QSize(200, 400) << qreal(0.5);
        QTest::newRow("declared size wins")
            << fixedSizeMovie(50, 50, "<meta name=\"movie-size\" content=\"300x150\">")
            << QSize(450, 600) << QSize(300, 150) << qreal(1.5);
    }
    void showAllFitsTheMovieKeepingProportions() {
        QFETCH(QByteArray, movie);
        QFETCH(QSize, controlSize);
        QFETCH(QSize, naturalSize);
        QFETCH(qreal, zoom);
        ScratchFolder dir;
        const QString path = dir.write(QStringLiteral("mp3player.swf"), movie);
        TShockwaveDurudEx control;
        control.resize(controlSize);
        control.show();
        control.setScaleMode(TShockwaveDurudEx::ShowAll);
        control.setMovie(path);
        QTRY_COMPARE_WITH_TIMEOUT(control.naturalMovieSize(), naturalSize, kPageTimeoutMs);
        QCOMPARE(control.view()->zoomFactor(), zoom);

        control.setScaleMode(TShockwaveDurudEx::NoScale);
        QCOMPARE(control.view()->zoomFactor(), qreal(1.0));
        control.setScaleMode(TShockwaveDurudEx::ShowAll);
        QCOMPARE(control.view()->zoomFactor(), zoom);
        // The fit follows the control's size.
        control.resize(naturalSize);
        QCOMPARE(control.view()->zoomFactor(), qreal(1.0));
    }

    void noScaleShowsTheMovieAtItsOwnSize() {
        ScratchFolder dir;
        const QString path = dir.write(QStringLiteral("mp3player.swf"), fixedSizeMovie(100, 50));
        TShockwaveDurudEx control;
        control.resize(400, 400);
        control.show();
        control.setScaleMode(TShockwaveDurudEx::NoScale);
        control.setMovie(path);
        QTRY_COMPARE_WITH_TIMEOUT(control.naturalMovieSize(), QSize(100, 50), kPageTimeoutMs);
        QCOMPARE(control.view()->zoomFactor(), qreal(1.0));
        QCOMPARE(
            evaluate(control, QStringLiteral("document.getElementById('p').offsetWidth")).toInt(),
            100);
    }

    void placeholdersSayWhatIsGoingOn_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("text");
        QTest::newRow("no project")
            << QStringLiteral("no_project.swf") << QStringLiteral("No project open");
        QTest::newRow("loading") << QStringLiteral("no_swf.swf") << QStringLiteral("Loading");
    }
    void placeholdersSayWhatIsGoingOn() {
        QFETCH(QString, file);
        QFETCH(QString, text);
        const QString path = QStringLiteral(BREL_EXE_DIR "/lang/en/") + file;
        QVERIFY2(QFile::exists(path), qPrintable(path));
        TShockwaveDurudEx control;
        control.resize(300, 150);
        control.show();
        control.setMovie(path);
        QTRY_VERIFY_WITH_TIMEOUT(bodyText(control).contains(text), kPageTimeoutMs);
        // Nothing in them reaches out of the file.
        const QString source = QString::fromUtf8(readAll(path));
        QVERIFY(!source.contains(QStringLiteral("http")));
        QVERIFY(!source.contains(QStringLiteral("src=")));
    }
};

BREL_TEST_MAIN(TestPreviewControl)
#include "tst_PreviewControl.moc"
