/*
 * Drives the song check results window through the main window's menu actions, on projects built
 * by ProjectRig whose remote songs come from a local song server. Each test queues a modal answer
 * with answerModal before it triggers the action, because the triggered command waits inside the
 * results window's modal loop. Each answer waits until the check stops running, reads the findings
 * table, summary or progress bar into locals, and then clicks a button to close the window. The
 * test checks those locals only after the action returns. remoteSongProject must run before any
 * action: it sets the settings, creates the project, writes the first song's address and shortens
 * the probe limits.
 */
#include <QtTest>

#include <QLabel>
#include <QProgressBar>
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
    // These settings are changed before newProject is called, so they are already in place when
    // the project is created.
    rig.window->settings().cbdefs = 1;
    rig.window->settings().defs1 = rig.root.write(QStringLiteral("in/song.mp3"), "ID3 music");
    rig.window->settings().defs2.clear();
    rig.newProject();
    // Stores the address as the file value of the first song (indexes 0, 0). If ok() or value()
    // fails, QVERIFY records the failure and returns from this helper only, so the limits below
    // are then never set.
    const ResultOf<bool> written = rig.window->document().WriteDocumentValue(
        address, QStringLiteral("song"), QString(), 0, 0, QStringLiteral("file"), false);
    QVERIFY(written.ok() && written.value());
    // A song that does not answer stalls the check for at most 2000 ms to connect and 5000 ms in
    // all. The check command is found as a child of the window, so it must exist when the project
    // is made.
    ProbeLimits limits;
    limits.connectTimeoutMs = 2000;
    limits.totalTimeoutMs = 5000;
    rig.window->findChild<SongCheckCommand*>()->setLimits(limits);
}

// Turns each row into "column 2: column 3", such as "Error: The server answers 404 …" in the first
// test. Both items must exist on every row.
QStringList findingTexts(TfrmSongCheck* results) {
    auto* table = results->findChild<QTableWidget*>(QStringLiteral("tblFindings"));
    QStringList texts;
    for (int row = 0; row < table->rowCount(); ++row) {
        texts << table->item(row, 2)->text() + QStringLiteral(": ") + table->item(row, 3)->text();
    }
    return texts;
}

// The button is looked up by object name and must exist under `window`.
void click(QWidget* window, const char* button) {
    window->findChild<QPushButton*>(QString::fromLatin1(button))->click();
}

}  // namespace

class TestSongCheckWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // One server is started for the whole class, and every case asks it for its own path.
    void initTestCase() { START_SONG_SERVER(m_server); }
    void publishWithADeadSongAsksFirst_data();
    void publishWithADeadSongAsksFirst();
    void publishWithGoodSongsShowsNothing();
    void checkSongsFixesAShareLink_data();
    void checkSongsFixesAShareLink();
    void linesFollowThePlaylist();
    void aProjectWithoutSongsSaysSo();

private:
    LocalSongServer m_server;
};

void TestSongCheckWindow::publishWithADeadSongAsksFirst_data() {
    QTest::addColumn<bool>("publishAnyway");
    QTest::newRow("Cancel") << false;
    QTest::newRow("Publish Anyway") << true;
}

// The first song answers 404, so publishing (miPPL) must show the check results before anything
// else. The Cancel row stops there. The Publish Anyway row scripts the output folder, rejects the
// publishing dialog and expects the page to be written.
void TestSongCheckWindow::publishWithADeadSongAsksFirst() {
    QFETCH(bool, publishAnyway);
    ProjectRig rig;
    remoteSongProject(rig, m_server.address(QStringLiteral("/missing.mp3")));
    const QString folder = rig.root.path() + QStringLiteral("site/");
    QDir().mkpath(folder);
    // The folder is scripted only for Publish Anyway. In the Cancel row a queued folder would stay
    // unused and allConsumed would fail.
    if (publishAnyway) {
        rig.dialogs.expectFolder(folder);
    }
    bool shown = false;
    bool published = false;
    QStringList texts;
    answerModal<TfrmSongCheck>(shown, [&](TfrmSongCheck* results) {
        // QTRY_VERIFY keeps the event loop running until the probe has finished, so the table is
        // complete before it is read.
        QTRY_VERIFY(!results->check().isRunning());
        texts = findingTexts(results);
        if (publishAnyway) {
            // This answer is queued before the click, so its timer is already pending when the
            // publishing dialog opens its own modal loop.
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
    // Every scripted folder must have been asked for.
    QVERIFY(rig.dialogs.allConsumed());
}

// A song that answers well must let publishing go straight to the publishing dialog, with no
// results window shown.
void TestSongCheckWindow::publishWithGoodSongsShowsNothing() {
    ProjectRig rig;
    remoteSongProject(rig, m_server.address(QStringLiteral("/good.mp3")));
    const QString folder = rig.root.path() + QStringLiteral("site/");
    QDir().mkpath(folder);
    rig.dialogs.expectFolder(folder);
    // A results window would stop the publish here: it is closed and remembered.
    bool resultsShown = false;
    QTimer guard;
    connect(&guard, &QTimer::timeout, &guard, [&resultsShown] {
        if (auto* results = qobject_cast<TfrmSongCheck*>(QApplication::activeModalWidget())) {
            resultsShown = true;
            results->reject();
        }
    });
    // The guard checks every 10 ms for as long as the test runs, so a results window is seen even
    // while other modal loops are running.
    guard.start(10);
    bool published = false;
    answerModal<TfrmPublishing>(published, [](TfrmPublishing* dialog) { dialog->reject(); });
    rig.action("miPPL")->trigger();
    QVERIFY(!resultsShown);
    QVERIFY(published);
    QVERIFY(QFileInfo::exists(folder + QStringLiteral("musicplayer.htm")));
}

void TestSongCheckWindow::checkSongsFixesAShareLink_data() {
    QTest::addColumn<bool>("buttonInLine");
    QTest::newRow("the line's button") << true;
    QTest::newRow("Apply Fix on the selected line") << false;
}

// A share-style link is flagged without any network use. The row offers a "Use Direct Link" button
// in column 4, and the change is made either through that button or through Apply Fix on the
// selected row.
void TestSongCheckWindow::checkSongsFixesAShareLink() {
    QFETCH(bool, buttonInLine);
    ProjectRig rig;
    const QString link = QStringLiteral("https://drive.google.com/file/d/1AbCdEfGhIjKlMn/view");
    remoteSongProject(rig, link);
    rig.window->ShowAlbum(0);
    bool shown = false;
    QString summary;
    answerModal<TfrmSongCheck>(shown, [&summary, buttonInLine](TfrmSongCheck* results) {
        QTRY_VERIFY(!results->check().isRunning());
        auto* table = results->findChild<QTableWidget*>(QStringLiteral("tblFindings"));
        auto* fix = qobject_cast<QPushButton*>(table->cellWidget(0, 4));
        QVERIFY(fix != nullptr);
        QCOMPARE(fix->text(), QStringLiteral("Use Direct Link"));
        auto* applyFix = results->findChild<QPushButton*>(QStringLiteral("btnApplyFix"));
        // Apply Fix stays disabled while no row is selected.
        QVERIFY(!applyFix->isEnabled());
        if (buttonInLine) {
            fix->click();
        } else {
            table->selectRow(0);
            QVERIFY(applyFix->isEnabled());
            applyFix->click();
        }
        // After either path, both buttons are disabled for this row.
        QVERIFY(!fix->isEnabled());
        QVERIFY(!applyFix->isEnabled());
        summary = results->findChild<QLabel*>(QStringLiteral("lblSummary"))->text();
        click(results, "btnClose");
    });
    rig.action("miSongCheck")->trigger();
    QVERIFY(shown);
    // The summary still counts the link as an error after it has been replaced.
    QCOMPARE(summary, QStringLiteral("1 songs checked, 1 errors, 0 warnings."));
    // The id between "/file/d/" and "/view" becomes the id parameter of uc?export=download; for
    // example, 1AbCdEfGhIjKlMn keeps the same value.
    QCOMPARE(rig.songFile(0, 0),
             QStringLiteral("https://drive.google.com/uc?export=download&id=1AbCdEfGhIjKlMn"));
    // The window must be marked modified, like after any other edit.
    QVERIFY(rig.window->isModified());
    // A fix is an edit like any other: Undo puts the share link back.
    rig.action("miUndo")->trigger();
    QCOMPARE(rig.songFile(0, 0), link);
}

// With cbdefs set to 0, the new project has no songs, as the expected summary shows.
void TestSongCheckWindow::aProjectWithoutSongsSaysSo() {
    ProjectRig rig;
    rig.window->settings().cbdefs = 0;
    rig.newProject();
    bool shown = false;
    QString summary;
    int bar = -1;
    answerModal<TfrmSongCheck>(shown, [&summary, &bar](TfrmSongCheck* results) {
        QTRY_VERIFY(!results->check().isRunning());
        summary = results->findChild<QLabel*>(QStringLiteral("lblSummary"))->text();
        auto* progress = results->findChild<QProgressBar*>(QStringLiteral("pbProgress"));
        // A full bar is recorded as 100 whatever maximum the window set; for example, a value of 3
        // out of 3 gives 100. Any other value is kept as it is.
        bar = progress->value() == progress->maximum() ? 100 : progress->value();
        click(results, "btnClose");
    });
    rig.action("miSongCheck")->trigger();
    QVERIFY(shown);
    QCOMPARE(summary, QStringLiteral("The project has no songs to check."));
    QCOMPARE(bar, 100);
}

// The server's answer for the first song comes after the local answer for the second; the lines
// stay in playlist order.
void TestSongCheckWindow::linesFollowThePlaylist() {
    // The first song is remote (/broken.mp3, expected to report 500). The second, added by
    // AddRemoteSong at index 1, gets the relative path radio/gone.mp3.
    ProjectRig rig;
    remoteSongProject(rig, m_server.address(QStringLiteral("/broken.mp3")));
    rig.window->playlist().AddRemoteSong();
    const ResultOf<bool> written = rig.window->document().WriteDocumentValue(
        QStringLiteral("radio/gone.mp3"), QStringLiteral("song"), QString(), 1, 0,
        QStringLiteral("file"), false);
    QVERIFY(written.ok() && written.value());
    bool shown = false;
    QStringList texts;
    answerModal<TfrmSongCheck>(shown, [&texts](TfrmSongCheck* results) {
        QTRY_VERIFY(!results->check().isRunning());
        texts = findingTexts(results);
        click(results, "btnClose");
    });
    rig.action("miSongCheck")->trigger();
    QVERIFY(shown);
    QCOMPARE(texts.size(), 2);
    // On failure, QVERIFY2 prints every finding joined with '|'.
    QVERIFY2(texts.at(0).contains(QLatin1String("500")), qPrintable(texts.join(QLatin1Char('|'))));
    QVERIFY2(texts.at(1).contains(QLatin1String("radio/gone.mp3")),
             qPrintable(texts.join(QLatin1Char('|'))));
}

BREL_TEST_MAIN(TestSongCheckWindow)
#include "tst_SongCheckWindow.moc"
