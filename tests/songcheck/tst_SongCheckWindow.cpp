#include <QtTest>

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include "LocalSongServer.h"
#include "ProjectRig.h"
#include "TestMain.h"
#include "publishing/fPublishing.h"
#include "songcheck/SongCheckCommand.h"
#include "songcheck/uSongCheck.h"

namespace {

// A project whose first song comes from `address`, with quick limits for its check.
void remoteSongProject(ProjectRig& rig, const QString& address) {
    rig.window->settings().cbdefs = 1;
    rig.window->settings().defs1 = rig.root.write(QStringLiteral("in/song.mp3"), "ID3 music");
    rig.window->settings().defs2.clear();
    rig.newProject();
    const DocumentResult<bool> written = rig.window->document().WriteDocumentValue(
        address, QStringLiteral("song"), QString(), 0, 0, QStringLiteral("file"), false);
    QVERIFY(written.ok() && written.value);
    ProbeLimits limits;
    limits.connectTimeoutMs = 2000;
    limits.totalTimeoutMs = 5000;
    rig.window->findChild<SongCheckCommand*>()->setLimits(limits);
}

QStringList findingTexts(TfrmSongCheck* results) {
    auto* table = results->findChild<QTableWidget*>(QStringLiteral("tblFindings"));
    QStringList texts;
    for (int row = 0; row < table->rowCount(); ++row) {
        texts << table->item(row, 2)->text() + QStringLiteral(": ") + table->item(row, 3)->text();
    }
    return texts;
}

void click(QWidget* window, const char* button) {
    window->findChild<QPushButton*>(QString::fromLatin1(button))->click();
}

}  // namespace

class TestSongCheckWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { START_SONG_SERVER(m_server); }
    void publishWithADeadSongAsksFirst_data();
    void publishWithADeadSongAsksFirst();
    void publishWithGoodSongsShowsNothing();
    void checkSongsFixesAShareLink();

private:
    LocalSongServer m_server;
};

void TestSongCheckWindow::publishWithADeadSongAsksFirst_data() {
    QTest::addColumn<bool>("publishAnyway");
    QTest::newRow("Cancel") << false;
    QTest::newRow("Publish Anyway") << true;
}

void TestSongCheckWindow::publishWithADeadSongAsksFirst() {
    QFETCH(bool, publishAnyway);
    ProjectRig rig;
    remoteSongProject(rig, m_server.address(QStringLiteral("/missing.mp3")));
    const QString folder = rig.root.path() + QStringLiteral("site/");
    QDir().mkpath(folder);
    if (publishAnyway) {
        rig.dialogs.expectFolder(folder);
    }
    bool shown = false;
    bool published = false;
    QStringList texts;
    answerModal<TfrmSongCheck>(shown, [&](TfrmSongCheck* results) {
        QTRY_VERIFY(!results->check().isRunning());
        texts = findingTexts(results);
        if (publishAnyway) {
            answerModal<TfrmPublishing>(published,
                                        [](TfrmPublishing* dialog) { dialog->reject(); });
            click(results, "btnPublishAnyway");
        } else {
            click(results, "btnCancel");
        }
    });
    rig.action("miPPL")->trigger();
    QVERIFY(shown);
    QCOMPARE(texts, QStringList{QStringLiteral(
                        "Error: The server answers 404 (not found) for this address: the song "
                        "will not play.")});
    // Cancel ends the command before the folder is even asked for.
    QCOMPARE(published, publishAnyway);
    QCOMPARE(QFileInfo::exists(folder + QStringLiteral("musicplayer.htm")), publishAnyway);
    QVERIFY(rig.dialogs.allConsumed());
}

void TestSongCheckWindow::publishWithGoodSongsShowsNothing() {
    ProjectRig rig;
    remoteSongProject(rig, m_server.address(QStringLiteral("/good.mp3")));
    const QString folder = rig.root.path() + QStringLiteral("site/");
    QDir().mkpath(folder);
    rig.dialogs.expectFolder(folder);
    // A results window would stop the publish here: it is closed and remembered.
    bool resultsShown = false;
    QTimer guard;
    connect(&guard, &QTimer::timeout, [&resultsShown] {
        if (auto* results = qobject_cast<TfrmSongCheck*>(QApplication::activeModalWidget())) {
            resultsShown = true;
            results->reject();
        }
    });
    guard.start(10);
    bool published = false;
    answerModal<TfrmPublishing>(published, [](TfrmPublishing* dialog) { dialog->reject(); });
    rig.action("miPPL")->trigger();
    QVERIFY(!resultsShown);
    QVERIFY(published);
    QVERIFY(QFileInfo::exists(folder + QStringLiteral("musicplayer.htm")));
}

void TestSongCheckWindow::checkSongsFixesAShareLink() {
    ProjectRig rig;
    const QString link = QStringLiteral("https://drive.google.com/file/d/1AbCdEfGhIjKlMn/view");
    remoteSongProject(rig, link);
    rig.window->ShowAlbum(0);
    bool shown = false;
    QString summary;
    answerModal<TfrmSongCheck>(shown, [&summary](TfrmSongCheck* results) {
        QTRY_VERIFY(!results->check().isRunning());
        auto* fix = results->findChild<QPushButton*>(QStringLiteral("btnFix0"));
        QVERIFY(fix != nullptr);
        QCOMPARE(fix->text(), QStringLiteral("Use Direct Link"));
        fix->click();
        QVERIFY(!fix->isEnabled());
        summary = results->findChild<QLabel*>(QStringLiteral("lblSummary"))->text();
        click(results, "btnClose");
    });
    rig.action("miSongCheck")->trigger();
    QVERIFY(shown);
    QCOMPARE(summary, QStringLiteral("1 songs checked, 1 errors, 0 warnings."));
    QCOMPARE(rig.songFile(0, 0),
             QStringLiteral("https://drive.google.com/uc?export=download&id=1AbCdEfGhIjKlMn"));
    QVERIFY(rig.window->isModified());
}

BREL_TEST_MAIN(TestSongCheckWindow)
#include "tst_SongCheckWindow.moc"
