// Opening a large project (100 albums x 100 songs = 10,000 songs) in the main window: the time
// from the Open command to its return, when the lists are filled and the first album shows its
// songs, and the time until the events queued by then are handled. Run with RUNS (default 5)
// openings of the same file; prints every run and the median. Not part of the test suite.
#include <QtTest>

#include <QElapsedTimer>

#include <algorithm>

#include "ProjectRig.h"
#include "TestMain.h"
#include "platform/XmlFile.h"
#include "shell/ProjectController.h"

namespace {

constexpr int kAlbums = 100;
constexpr int kSongsPerAlbum = 100;

QByteArray stations() {
    QByteArray xml;
    for (int a = 0; a < kAlbums; ++a) {
        xml += "<station name=\"Album number " + QByteArray::number(a + 1) + "\">";
        for (int s = 0; s < kSongsPerAlbum; ++s) {
            const QByteArray n = QByteArray::number(a * kSongsPerAlbum + s + 1);
            xml += "<song><title>A fairly long song title " + n +
                   "</title><composer>The Example Band " + n + "</composer><file>radio/" + n +
                   ".mp3</file><artistpic>images/cover" + n +
                   ".jpg</artistpic><song_url>https://www.example.com/buy?song=" + n +
                   "</song_url></song>";
        }
        xml += "</station>";
    }
    return xml;
}

}  // namespace

class BenchOpen : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void openLargeProject() {
        ProjectRig rig;
        rig.newProject();
        replaceDocumentPart(rig, "<station", stations());
        const QString file = rig.root.path() + QStringLiteral("large.ppl");
        rig.dialogs.expectFile(file);
        rig.window->projects().SaveProjectAs();
        QVERIFY(QFileInfo(file).isFile());
        const int runs =
            qEnvironmentVariableIsSet("RUNS") ? qEnvironmentVariableIntValue("RUNS") : 5;
        QList<qint64> toReturn;
        QList<qint64> toIdle;
        for (int run = 0; run < runs; ++run) {
            QCoreApplication::processEvents();
            const quint64 parsesBefore = XmlFile::parseCount();
            QElapsedTimer timer;
            timer.start();
            rig.window->projects().OpenRecentProject(file);
            toReturn << timer.nsecsElapsed() / 1000;
            QCoreApplication::processEvents();
            toIdle << timer.nsecsElapsed() / 1000;
            QCOMPARE(rig.items("ListAl").size(), kAlbums);
            QCOMPARE(rig.items("ListSg").size(), kSongsPerAlbum);
            qInfo("run %d: open returned after %lld us, events handled after %lld us, %llu parses",
                  run + 1, toReturn.last(), toIdle.last(),
                  static_cast<unsigned long long>(XmlFile::parseCount() - parsesBefore));
        }
        std::sort(toReturn.begin(), toReturn.end());
        std::sort(toIdle.begin(), toIdle.end());
        qInfo("median of %d: open returned after %lld us, events handled after %lld us", runs,
              toReturn.at(runs / 2), toIdle.at(runs / 2));
    }
};

BREL_TEST_MAIN(BenchOpen)
#include "bench_open.moc"
