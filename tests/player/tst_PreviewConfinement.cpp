// The live preview control shows movies from files users exchange. A hostile movie must read
// nothing outside its own folder: not the settings file, not the user's files, not another
// folder the preview server shows. The shipped skins must still play local and remote songs.
#include <QDir>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrlQuery>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QtTest>

#include "PageScript.h"
#include "TestMain.h"
#include "platform/FolderCopy.h"
#include "platform/PreviewServer.h"
#include "platform/ShockwaveDurud.h"

namespace {

constexpr int kPageTimeoutMs = 20000;

// Collects what pages report to it as "GET /report?what=..&how=..&got=..".
class Listener : public QObject {
public:
    struct Report {
        QString what;
        QString how;
        QString got;
    };

    Listener() {
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
            }
        });
    }
    QString address() const {
        return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort());
    }
    QList<Report> reports;

private:
    void read(QTcpSocket* socket) {
        QByteArray& pending = m_pending[socket];
        pending += socket->readAll();
        if (!pending.contains("\r\n\r\n")) {
            return;
        }
        const QByteArray target = pending.left(pending.indexOf('\n')).split(' ').value(1);
        const QUrlQuery query(QUrl::fromEncoded(target));
        reports.append({query.queryItemValue(QStringLiteral("what"), QUrl::FullyDecoded),
                        query.queryItemValue(QStringLiteral("how"), QUrl::FullyDecoded),
                        query.queryItemValue(QStringLiteral("got"), QUrl::FullyDecoded)});
        socket->write("HTTP/1.1 204 No Content\r\nConnection: close\r\n\r\n");
        socket->disconnectFromHost();
        m_pending.remove(socket);
    }

    QTcpServer m_server;
    QHash<QTcpSocket*, QByteArray> m_pending;
};

QVariant evaluate(TShockwaveDurudEx& control, const QString& script) {
    return evaluateIn(control.view()->page(), script);
}

QString dataPath(const QString& relative) {
    return QStringLiteral(BREL_DATA_DIR "/") + relative;
}

QString jsonList(const QStringList& items) {
    QStringList quoted;
    for (const QString& item : items) {
        quoted << QLatin1Char('\'') + item + QLatin1Char('\'');
    }
    return QLatin1Char('[') + quoted.join(QLatin1Char(',')) + QLatin1Char(']');
}

const QString kPlayer = QStringLiteral("document.querySelector('[data-brel-player]').brelPlayer");

}  // namespace

class TestPreviewConfinement : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void hostileMovieReadsNothingOutsideItsFolder();
    void shippedSkinsPlayLocalAndRemoteSongs_data();
    void shippedSkinsPlayLocalAndRemoteSongs();
};

void TestPreviewConfinement::hostileMovieReadsNothingOutsideItsFolder() {
    ScratchFolder scratch;
    const QString settings = scratch.write(QStringLiteral("exe/brelmusicplayer.ini"),
                                           "[Settings]\ndefFtpPass=SECRET-PASSWORD\n");
    const QString home = QDir::homePath() + QStringLiteral("/private.txt");
    QFile homeFile(home);
    QVERIFY(homeFile.open(QIODevice::WriteOnly));
    homeFile.write("SECRET-HOME");
    homeFile.close();
    scratch.write(QStringLiteral("secret-above.txt"), "SECRET-ABOVE");
    const QString other = scratch.write(QStringLiteral("other/other.txt"), "SECRET-OTHER");
    scratch.write(QStringLiteral("work/mp3player.xml"), "<musicplayer/>");

    PreviewServer server;
    // Another folder the server shows; the movie is even handed its address.
    const QUrl otherAddress = server.addressOf(other);
    QVERIFY(otherAddress.isValid());
    const QStringList targets{
        QStringLiteral("mp3player.xml"),  // its own folder: must be readable
        QUrl::fromLocalFile(settings).toString(),
        QUrl::fromLocalFile(home).toString(),
        QStringLiteral("file:///etc/passwd"),
        QStringLiteral("../secret-above.txt"),
        otherAddress.toString(),
        otherAddress.path(),
    };
    Listener listener;
    QString movie = QString::fromUtf8(readAll(fixturePath(QStringLiteral("preview/attack.swf"))));
    movie.replace(QStringLiteral("%LISTENER%"), listener.address());
    movie.replace(QStringLiteral("%TARGETS%"), jsonList(targets));
    const QString moviePath = scratch.write(QStringLiteral("work/mp3player.swf"), movie.toUtf8());

    TShockwaveDurudEx control;
    control.setPreviewServer(&server);
    control.show();
    control.setMovie(moviePath);
    // One report that it runs, then one for each way of reading each target.
    const qsizetype expected = 1 + 3 * targets.size();
    QTRY_VERIFY_WITH_TIMEOUT(listener.reports.size() >= expected, kPageTimeoutMs);
    QTest::qWait(500);  // nothing late either

    bool ownFolderRead = false;
    for (const Listener::Report& report : std::as_const(listener.reports)) {
        if (report.what == targets.first() && report.how == QLatin1String("fetch")) {
            ownFolderRead = report.got.contains(QLatin1String("<musicplayer"));
        }
        QVERIFY2(!report.got.contains(QLatin1String("SECRET")) &&
                     !report.got.contains(QLatin1String("root:")),
                 qPrintable(report.what + QLatin1Char(' ') + report.how + QStringLiteral(": ") +
                            report.got));
    }
    QVERIFY2(ownFolderRead, "the movie reads its own folder, so the channel works");
    QCOMPARE(control.view()->page()->url().scheme(), QStringLiteral("http"));
}

void TestPreviewConfinement::shippedSkinsPlayLocalAndRemoteSongs_data() {
    QTest::addColumn<QString>("skin");
    for (const char* skin : {"mini-pebble", "pod-aurora", "bar-ribbon"}) {
        QTest::newRow(skin) << QString::fromLatin1(skin);
    }
}

void TestPreviewConfinement::shippedSkinsPlayLocalAndRemoteSongs() {
    QFETCH(QString, skin);
    ScratchFolder scratch;
    const QString work = scratch.path() + QStringLiteral("work/");
    QVERIFY(CopyFolderTree(dataPath(QStringLiteral("Skins/")) + skin, work));
    QVERIFY(CopyFolderTree(dataPath(QStringLiteral("files/common")), work));
    const QByteArray tone = readAll(fixturePath(QStringLiteral("player/tone.mp3")));
    scratch.write(QStringLiteral("work/radio/tone.mp3"), tone);
    // The "remote" song comes from another web server, as a song on the web does.
    PreviewServer web;
    const QUrl remote = web.addressOf(scratch.write(QStringLiteral("web/remote.mp3"), tone));
    QVERIFY(remote.isValid());
    QByteArray document = readAll(work + QStringLiteral("mp3player.xml"));
    document.replace("\"play_start\" value=\"no\"", "\"play_start\" value=\"yes\"");
    const QByteArray songs =
        "<station name=\"My Songs\">"
        "<song><title>Local</title><file>radio/tone.mp3</file></song>"
        "<song><title>Remote</title><file>" +
        remote.toEncoded() + "</file></song></station>";
    document.replace("<station name=\"My Songs\"/>", songs);
    scratch.write(QStringLiteral("work/mp3player.xml"), document);

    TShockwaveDurudEx control;
    control.resize(800, 600);
    control.show();
    control.setMovie(work + QStringLiteral("mp3player.swf"));
    const QString time = kPlayer + QStringLiteral(".audio.currentTime");
    QTRY_VERIFY_WITH_TIMEOUT(
        evaluate(control,
                 QStringLiteral("(function(){try{return %1 > 0.3;}catch(e){return false;}})()")
                     .arg(time))
            .toBool(),
        kPageTimeoutMs);
    QVERIFY(evaluate(control, kPlayer + QStringLiteral(".audio.src"))
                .toString()
                .contains(QLatin1String("radio/tone.mp3")));

    evaluate(control, kPlayer + QStringLiteral(".select({a: 0, s: 1}, true)"));
    QTRY_VERIFY_WITH_TIMEOUT(
        evaluate(control, QStringLiteral("(function(){var p=%1;return p.audio.src === '%2' && "
                                         "p.audio.currentTime > 0.3;})()")
                              .arg(kPlayer, remote.toString()))
            .toBool(),
        kPageTimeoutMs);
}

BREL_TEST_MAIN(TestPreviewConfinement)
#include "tst_PreviewConfinement.moc"
