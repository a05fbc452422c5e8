/*
 * Drives the main window's project commands (new, save, open, close, recent entries and the start
 * wizard) through a ProjectRig. Each test queues scripted answers on rig.dialogs or rig.skins
 * before it runs a command. The command is triggered through ProjectController, a menu action or a
 * button. The test then compares the window state, the working folder, the recent list and the
 * archive entries that the external unzip and zip tools report. StepRecorder watches the wait
 * panel and the window's enabled state, so a test can assert the order in which a command shows
 * progress. Start wizard tests answer the modal TfrmWizard through answerModal once the window is
 * shown.
 */
#include <QtTest>

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QToolButton>

#include <memory>

#include "FileSizeLimit.h"
#include "ProjectRig.h"
#include "ScriptedDialogs.h"
#include "TestMain.h"
#include "ZipTestSupport.h"
#include "app/AppFolders.h"
#include "document/PlayerDocument.h"
#include "platform/FolderCopy.h"
#include "player/LivePreview.h"
#include "player/SkinChooser.h"
#include "player/uSelectPD.h"
#include "shell/ProjectController.h"
#include "shell/Recent.h"
#include "shell/uMain.h"
#include "shell/uWizard.h"

namespace {

using Answer = UserDialogs::Answer;

// Exact text of the save prompt that the commands in cancelInTheSavePromptChangesNothing show
// while the project has unsaved changes; it is compared verbatim against rig.dialogs.shownTexts().
const QString kSavePrompt = QStringLiteral("Do you want to save changes to this project?");

// Lists the paths stored in a project archive by running unzip -Z1, which prints one entry name
// per line. The list is sorted so checks do not depend on archive order. A nonzero exit logs the
// tool's output and yields an empty list, so the callers' contains() checks fail instead of
// passing on stale data.
QStringList archiveEntries(const QString& path) {
    const ZipTestSupport::ToolRun run =
        ZipTestSupport::runTool(QStringLiteral("unzip"), {QStringLiteral("-Z1"), path});
    if (run.exitCode != 0) {
        qWarning("unzip -Z1 failed: %s", qPrintable(run.output));
        return {};
    }
    // SkipEmptyParts drops the empty piece after the trailing newline.
    QStringList entries = run.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    entries.sort();
    return entries;
}

// Finds a wizard control by object name and returns null when no child of type T has that name, so
// callers that click the result rely on the name existing in the wizard's form.
template <typename T>
T* wizardChild(TfrmWizard* wizard, const char* name) {
    return wizard->findChild<T*>(QString::fromLatin1(name));
}

// Records what a command showed on the way: the wait panel appearing and going, the main
// window being disabled and enabled again.
class StepRecorder : public QObject {
public:
    // Only events after installation are recorded, so the recorder must be built just before the
    // command it watches. Qt drops the filter when the recorder is destroyed at the end of the
    // test's scope.
    StepRecorder(QWidget* window, QWidget* waitPanel) : m_window(window), m_waitPanel(waitPanel) {
        window->installEventFilter(this);
        waitPanel->installEventFilter(this);
    }
    // Appended in event order; for example, a first save yields panel shown, disabled, enabled,
    // panel hidden.
    QStringList steps;

protected:
    // Only observes: returning false lets every event reach its widget unchanged. EnabledChange
    // arrives after the state has flipped, so isEnabled() already reports the new state.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_waitPanel && event->type() == QEvent::Show) {
            steps << QStringLiteral("panel shown");
        } else if (watched == m_waitPanel && event->type() == QEvent::Hide) {
            steps << QStringLiteral("panel hidden");
        } else if (watched == m_window && event->type() == QEvent::EnabledChange) {
            steps << (m_window->isEnabled() ? QStringLiteral("enabled")
                                            : QStringLiteral("disabled"));
        }
        return false;
    }

private:
    QWidget* m_window;
    QWidget* m_waitPanel;
};

}  // namespace

// Each private slot is one test; a slot with a _data partner runs once per row added there and
// reads the row back with QFETCH.
class TestProjectCommands : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void newThenSaveAsksForAFileAndRemembersIt();
    void newWithDefaultSongs_data();
    void newWithDefaultSongs();
    void newThroughTheRealGallery();
    void savedArchiveHoldsTheSavePageOnly();
    void secondSaveReplacesTheArchive();
    void cancelInTheSavePromptChangesNothing_data();
    void cancelInTheSavePromptChangesNothing();
    void yesInTheSavePromptSavesFirst();
    void noThenGalleryCancelKeepsTheProjectUnmodified();
    void closeKeepsWorkDirAndExitEmptiesIt();
    void infoZipProjectOpens();
    void brokenProjectFilesLeaveNoProject_data();
    void brokenProjectFilesLeaveNoProject();
    void failedSaveKeepsTheOldFile();
    void recentEntriesOpenByPosition();
    void missingRecentFileIsReportedAndKept();
    void startWizardShowsOnceAndOffersRecentProjects();
    void startWizardLoadsAProject();
    void startWizardExitSkipsTheCloseSteps();
};

// A new project has no file yet, so its first save must ask for one through the file dialog,
// opened in the project folder with the .ppl filter. The save must then record the file as the
// project path and as the only recent entry.
void TestProjectCommands::newThenSaveAsksForAFileAndRemembersIt() {
    ProjectRig rig;
    rig.newProject();
    QCOMPARE(rig.window->documentPath(), rig.work(QStringLiteral("mp3player.xml")));
    QCOMPARE(rig.window->previewMoviePath(), rig.work(QStringLiteral("mp3player.swf")));
    QVERIFY(rig.action("miClose")->isEnabled());
    QVERIFY(!rig.action("miRecent")->isEnabled());
    QVERIFY(!rig.window->isModified());
    QVERIFY(rig.window->projectFilePath().isEmpty());

    const QString file = rig.root.path() + QStringLiteral("First.ppl");
    rig.dialogs.expectFile(file);
    // Created right before the save so that only that command's steps are recorded.
    StepRecorder recorder(rig.window.get(),
                          rig.window->findChild<QWidget*>(QStringLiteral("pnlProgress")));
    rig.window->projects().SaveProject();
    // The panel appears before the window is disabled and is hidden only after the window is
    // enabled again.
    QCOMPARE(recorder.steps,
             (QStringList{QStringLiteral("panel shown"), QStringLiteral("disabled"),
                          QStringLiteral("enabled"), QStringLiteral("panel hidden")}));

    QCOMPARE(rig.dialogs.fileDialogFilters(),
             QStringList{QStringLiteral("Project Play List (*.ppl)|*.ppl")});
    QCOMPARE(rig.dialogs.fileDialogFolders(), QStringList{rig.folders().ProjectDir});
    QVERIFY(QFileInfo(file).isFile());
    QCOMPARE(rig.window->projectFilePath(), file);
    QVERIFY(!rig.window->isModified());
    QCOMPARE(rig.recent(), QStringList{file});
    // Both menus now offer the project.
    QVERIFY(rig.action("miRecent")->isEnabled());
    const auto* pmRec = rig.window->findChild<QMenu*>(QStringLiteral("pmRec"));
    QCOMPARE(pmRec->actions().size(), 1);
    QVERIFY(pmRec->actions().first()->text().endsWith(file));
    QVERIFY(!rig.waitPanelShown());
    QVERIFY(rig.dialogs.shown().isEmpty());
}

// The rows differ only in whether the second default song file still exists when the project is
// made; secondFile is the relative path that song should record, and it is empty when the source
// is gone.
void TestProjectCommands::newWithDefaultSongs_data() {
    QTest::addColumn<bool>("secondExists");
    QTest::addColumn<QString>("secondFile");
    QTest::newRow("both files exist") << true << QStringLiteral("radio/Two.MP3");
    QTest::newRow("second file gone") << false << QString();
}

// With cbdefs set to 1, New seeds the first album with the two default songs. Each source is
// copied into the working folder's radio/ subfolder, keeping its name and letter case. A missing
// source still gives a song entry, just without a file. The second row ends up selected, and the
// seeding does not count as a modification.
void TestProjectCommands::newWithDefaultSongs() {
    QFETCH(bool, secondExists);
    QFETCH(QString, secondFile);
    ProjectRig rig;
    rig.window->settings().cbdefs = 1;
    rig.window->settings().defs1 = rig.root.write(QStringLiteral("songs/one.mp3"), "first");
    rig.window->settings().defs2 = rig.root.write(QStringLiteral("songs/Two.MP3"), "second");
    // Removed after the settings are filled, so defs2 still names the file that is gone.
    if (!secondExists) {
        QFile::remove(rig.window->settings().defs2);
    }
    rig.newProject();

    QCOMPARE(rig.items("ListSg"),
             (QStringList{QStringLiteral("New Song1"), QStringLiteral("New Song2")}));
    QCOMPARE(rig.songFile(0, 0), QStringLiteral("radio/one.mp3"));
    QCOMPARE(rig.songFile(0, 1), secondFile);
    QCOMPARE(readAll(rig.work(QStringLiteral("radio/one.mp3"))), QByteArray("first"));
    QCOMPARE(QFileInfo::exists(rig.work(QStringLiteral("radio/Two.MP3"))), secondExists);
    QCOMPARE(rig.currentRow("ListSg"), 1);
    QVERIFY(!rig.window->isModified());
}

// Uses a real TfrmSelectPD instead of the scripted chooser and checks that accepting it unpacks a
// skin's files, such as brelplayer.js and mp3player_s.jpg, into the working folder.
void TestProjectCommands::newThroughTheRealGallery() {
    ProjectRig rig;
    auto* gallery = new TfrmSelectPD(rig.window.get());
    rig.window->setSkinChooser(gallery);
    // The gallery runs modally; it is answered once it is on screen.
    QTimer::singleShot(0, gallery, [gallery] {
        QTRY_VERIFY(gallery->isVisible());
        gallery->accept();
    });
    rig.window->projects().NewProject();
    QCOMPARE(rig.window->documentPath(), rig.work(QStringLiteral("mp3player.xml")));
    QVERIFY(QFileInfo::exists(rig.work(QStringLiteral("brelplayer.js"))));
    QVERIFY(QFileInfo::exists(rig.work(QStringLiteral("mp3player_s.jpg"))));
    QVERIFY(rig.action("miSPL")->isEnabled());
}

// A save writes musicplayer.htm into the archive and removes it from the working folder
// afterwards. The browser-preview leftovers are neither archived nor left behind.
void TestProjectCommands::savedArchiveHoldsTheSavePageOnly() {
    ProjectRig rig;
    rig.newProject();
    // What Preview in Browser leaves in the working folder.
    QFile(rig.work(QStringLiteral("publish_page.htm"))).open(QIODevice::WriteOnly);
    QFile(rig.work(QStringLiteral("AC_RunActiveContent.js"))).open(QIODevice::WriteOnly);
    const QString file = rig.root.path() + QStringLiteral("page.ppl");
    rig.dialogs.expectFile(file);
    rig.window->projects().SaveProject();

    const QStringList entries = archiveEntries(file);
    QVERIFY(entries.contains(QStringLiteral("musicplayer.htm")));
    QVERIFY(entries.contains(QStringLiteral("mp3player.xml")));
    QVERIFY(!entries.contains(QStringLiteral("publish_page.htm")));
    QVERIFY(!entries.contains(QStringLiteral("AC_RunActiveContent.js")));
    for (const char* gone : {"musicplayer.htm", "publish_page.htm", "AC_RunActiveContent.js"}) {
        QVERIFY2(!QFileInfo::exists(rig.work(QString::fromLatin1(gone))), gone);
    }
    // The page shows the player at the preview's size.
    const ZipTestSupport::ToolRun page = ZipTestSupport::runTool(
        QStringLiteral("unzip"), {QStringLiteral("-p"), file, QStringLiteral("musicplayer.htm")});
    QVERIFY(page.output.contains(QStringLiteral("width=\"320\" height=\"132\"")));
    QVERIFY(page.output.contains(QStringLiteral("src=\"player.htm\"")));
}

// A save archives only the songs the document names, plus subfolders the user made, and drops
// empty albums. A later save to the same file rebuilds the archive from the current working
// folder.
void TestProjectCommands::secondSaveReplacesTheArchive() {
    ProjectRig rig;
    rig.window->settings().cbdefs = 1;
    rig.window->settings().defs1 = rig.root.write(QStringLiteral("songs/one.mp3"), "first");
    rig.window->settings().defs2 = rig.root.write(QStringLiteral("songs/two.mp3"), "second");
    rig.newProject();
    // An album without songs, a file no song names, and a folder of the user's own.
    QVERIFY(rig.window->document().appendAlbum(QStringLiteral("Empty")));
    QVERIFY(
        QFile::copy(rig.window->settings().defs1, rig.work(QStringLiteral("radio/orphan.mp3"))));
    QDir().mkpath(rig.work(QStringLiteral("radio/old")));
    QVERIFY(
        QFile::copy(rig.window->settings().defs1, rig.work(QStringLiteral("radio/old/keep.mp3"))));

    const QString file = rig.root.path() + QStringLiteral("twice.ppl");
    rig.dialogs.expectFile(file);
    rig.window->projects().SaveProject();
    QStringList entries = archiveEntries(file);
    QVERIFY(entries.contains(QStringLiteral("radio/two.mp3")));
    QVERIFY(entries.contains(QStringLiteral("radio/old/keep.mp3")));
    QVERIFY(!entries.contains(QStringLiteral("radio/orphan.mp3")));
    QCOMPARE(rig.window->document().albumNames().value(), QStringList{QStringLiteral("My Songs")});

    // The second save asks nothing and leaves no trace of the first archive's content.
    QVERIFY(QFile::remove(rig.work(QStringLiteral("radio/two.mp3"))));
    rig.window->projects().SaveProject();
    entries = archiveEntries(file);
    QVERIFY(entries.contains(QStringLiteral("radio/one.mp3")));
    QVERIFY(!entries.contains(QStringLiteral("radio/two.mp3")));
    // Still a single entry: saving again to the same file does not duplicate it.
    QCOMPARE(rig.recent(), QStringList{file});
    // Nothing but the project file is left beside it.
    QCOMPARE(
        QDir(rig.root.path()).entryList({QStringLiteral("twice*")}, QDir::Files | QDir::Hidden),
        QStringList{QStringLiteral("twice.ppl")});
}

// Five ways to leave the current project. The recent row triggers pmRec's second entry, which is
// other.ppl because current.ppl was saved last.
void TestProjectCommands::cancelInTheSavePromptChangesNothing_data() {
    QTest::addColumn<QString>("command");
    QTest::newRow("Close menu item") << QStringLiteral("miClose");
    QTest::newRow("Close Project button") << QStringLiteral("ToolButton4");
    QTest::newRow("Open") << QStringLiteral("miOPL");
    QTest::newRow("recent item") << QStringLiteral("recent");
    QTest::newRow("New") << QStringLiteral("miNew");
}

// Facing unsaved changes, each command must first show the Yes/No/Cancel save prompt. Cancel must
// leave the file path, the document bytes, the song list, the enabled actions and the recent order
// as they were.
void TestProjectCommands::cancelInTheSavePromptChangesNothing() {
    QFETCH(QString, command);
    ProjectRig rig;
    // Saving other.ppl first and current.ppl second leaves current open and the recent list
    // ordered current, other.
    const QString other = rig.savedProject(QStringLiteral("other.ppl"));
    const QString file = rig.savedProject(QStringLiteral("current.ppl"));
    rig.makeModified();
    const QStringList songsBefore = rig.items("ListSg");
    const QByteArray documentBefore = readAll(rig.window->documentPath());
    // Forgets the dialogs shown while preparing, so shownTexts() holds only the prompt.
    rig.dialogs.clearShown();

    rig.dialogs.expectMessage(Answer::Cancel);
    // allConsumed() must hold afterwards, so Open has to use this file answer before Cancel ends
    // the command: the file is chosen first and the prompt comes after it.
    if (command == QLatin1String("miOPL")) {
        rig.dialogs.expectFile(other);
    }
    if (command == QLatin1String("recent")) {
        // Index 1 because entry 0 is the open project itself.
        rig.window->findChild<QMenu*>(QStringLiteral("pmRec"))->actions().at(1)->trigger();
    } else if (command.startsWith(QLatin1String("Tool"))) {
        rig.window->findChild<QToolButton*>(command)->click();
    } else {
        rig.action(qPrintable(command))->trigger();
    }

    QCOMPARE(rig.dialogs.shownTexts(), QStringList{kSavePrompt});
    QCOMPARE(rig.dialogs.shown().first().buttons, UserDialogs::Buttons::YesNoCancel);
    QVERIFY(rig.dialogs.allConsumed());
    QVERIFY(rig.window->isModified());
    QCOMPARE(rig.window->projectFilePath(), file);
    QCOMPARE(rig.window->documentPath(), rig.work(QStringLiteral("mp3player.xml")));
    QCOMPARE(readAll(rig.window->documentPath()), documentBefore);
    QCOMPARE(rig.items("ListSg"), songsBefore);
    QVERIFY(rig.action("miClose")->isEnabled());
    QVERIFY(rig.action("miSPL")->isEnabled());
    QVERIFY(!rig.waitPanelShown());
    QCOMPARE(rig.recent(), (QStringList{file, other}));
}

// Yes saves into the existing project file before closing, and reopening it shows that the changed
// song list was stored. For a project never saved, Yes leads to a file dialog, and cancelling it
// aborts the whole close.
void TestProjectCommands::yesInTheSavePromptSavesFirst() {
    ProjectRig rig;
    const QString file = rig.savedProject(QStringLiteral("saved.ppl"));
    rig.makeModified();
    const QStringList songs = rig.items("ListSg");
    rig.dialogs.expectMessage(Answer::Yes);
    rig.window->projects().CloseProject();
    QVERIFY(rig.window->documentPath().isEmpty());
    QVERIFY(!rig.action("miClose")->isEnabled());

    // The change made it into the file.
    rig.window->projects().OpenRecentProject(file);
    QCOMPARE(rig.items("ListSg"), songs);

    // Yes with the save dialog cancelled stops the command.
    rig.newProject();
    rig.makeModified();
    rig.dialogs.expectMessage(Answer::Yes);
    rig.dialogs.expectFile(QString());
    rig.window->projects().CloseProject();
    QVERIFY(rig.window->isModified());
    QVERIFY(!rig.window->documentPath().isEmpty());
}

// No discards the changes, but a cancelled skin gallery keeps the current project loaded, with the
// same songs, and it is then reported as not modified.
void TestProjectCommands::noThenGalleryCancelKeepsTheProjectUnmodified() {
    ProjectRig rig;
    // pod-aurora is the skin id the later gallery call is expected to receive.
    rig.newProject(QStringLiteral("pod-aurora"));
    rig.makeModified();
    const QStringList songs = rig.items("ListSg");
    rig.dialogs.expectMessage(Answer::No);
    rig.skins.expectCancel();
    rig.window->projects().NewProject();

    // The gallery opened at the project's skin.
    QCOMPARE(rig.skins.askedWithSkinIds.last(), QStringLiteral("pod-aurora"));
    QVERIFY(!rig.window->isModified());
    QCOMPARE(rig.window->documentPath(), rig.work(QStringLiteral("mp3player.xml")));
    QCOMPARE(rig.items("ListSg"), songs);
    QVERIFY(rig.action("miClose")->isEnabled());
}

// Close clears the window's project state but leaves the files in the working folder. Closing the
// main window then empties that folder and writes the recent list to the user settings as Count
// and ItemN values under storeKey().
void TestProjectCommands::closeKeepsWorkDirAndExitEmptiesIt() {
    ProjectRig rig;
    const QString file = rig.savedProject(QStringLiteral("kept.ppl"));
    rig.window->projects().CloseProject();
    QVERIFY(rig.window->documentPath().isEmpty());
    QVERIFY(rig.window->projectFilePath().isEmpty());
    // With no project, the preview falls back to the no-project movie and the control page is
    // disabled.
    QCOMPARE(rig.window->previewMoviePath(), rig.window->preview().noProjectMoviePath());
    QVERIFY(!rig.window->findChild<QWidget*>(QStringLiteral("CtrlPage"))->isEnabled());
    QVERIFY(rig.items("ListAl").isEmpty());
    QVERIFY(QFileInfo::exists(rig.work(QStringLiteral("mp3player.xml"))));

    rig.window->close();
    QVERIFY(filesBelow(rig.folders().WorkDir).isEmpty());
    // The recent list reached the user's settings at exit.
    const auto store = TRecentItems::userStore();
    QCOMPARE(store->value(TRecentItems::storeKey() + QStringLiteral("/Count")).toInt(), 1);
    QCOMPARE(store->value(TRecentItems::storeKey() + QStringLiteral("/Item0")).toString(), file);
}

// Builds an archive with the external zip tool so that archives not written by PackProject are
// covered too. It uses compression level 3 (-3), recurses with -r, and runs inside the project
// folder so the entries are stored relative to it.
void TestProjectCommands::infoZipProjectOpens() {
    ProjectRig rig;
    ScratchFolder project;
    QVERIFY(CopyFolderTree(rig.exeDir + QStringLiteral("Skins/bar-ribbon"), project.path()));
    QVERIFY(CopyFolderTree(rig.exeDir + QStringLiteral("files/common"), project.path()));
    const QString file = rig.root.path() + QStringLiteral("infozip.ppl");
    const ZipTestSupport::ToolRun zipped = ZipTestSupport::runTool(
        QStringLiteral("zip"),
        {QStringLiteral("-3"), QStringLiteral("-r"), file, QStringLiteral(".")}, project.path());
    QVERIFY2(zipped.exitCode == 0, qPrintable(zipped.output));

    // Open asks for the file through the file dialog, in the project folder.
    rig.dialogs.expectFile(file);
    StepRecorder recorder(rig.window.get(),
                          rig.window->findChild<QWidget*>(QStringLiteral("pnlProgress")));
    rig.window->projects().OpenProject();
    // Opening shows the panel but, unlike saving, does not disable and re-enable the window.
    QCOMPARE(recorder.steps,
             (QStringList{QStringLiteral("panel shown"), QStringLiteral("panel hidden")}));
    QCOMPARE(rig.dialogs.fileDialogFolders(), QStringList{rig.folders().ProjectDir});
    QCOMPARE(rig.window->documentPath(), rig.work(QStringLiteral("mp3player.xml")));
    QCOMPARE(rig.window->previewMoviePath(), rig.work(QStringLiteral("mp3player.swf")));
    QCOMPARE(rig.window->projectFilePath(), file);
    // After opening, the first album is listed and selected.
    QCOMPARE(rig.items("ListAl"), QStringList{QStringLiteral("My Songs")});
    QCOMPARE(rig.currentRow("ListAl"), 0);
    QCOMPARE(rig.recent(), QStringList{file});
    QVERIFY(!rig.window->isModified());
    QVERIFY(!rig.waitPanelShown());
    QVERIFY(rig.dialogs.shown().isEmpty());
}

// A truncated archive fails at the archive level with Incorrect project file. An intact archive
// that lacks mp3player.xml, or holds malformed XML there, fails when the document is read, with
// Unable to open XML file.
void TestProjectCommands::brokenProjectFilesLeaveNoProject_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("truncated archive")
        << QStringLiteral("truncated") << QStringLiteral("Incorrect project file");
    QTest::newRow("no document inside")
        << QStringLiteral("no xml") << QStringLiteral("Unable to open XML file");
    QTest::newRow("malformed document")
        << QStringLiteral("bad xml") << QStringLiteral("Unable to open XML file");
}

// Every failure must end with an error box and no project: empty paths, miSPL disabled, nothing
// modified, the working folder emptied and the broken file kept out of the recent list.
void TestProjectCommands::brokenProjectFilesLeaveNoProject() {
    QFETCH(QString, kind);
    QFETCH(QString, message);
    ProjectRig rig;
    const QString good = rig.savedProject(QStringLiteral("good.ppl"));
    const QString broken = rig.root.path() + QStringLiteral("broken.ppl");
    if (kind == QLatin1String("truncated")) {
        QFile::copy(good, broken);
        // Halving the copy cuts off the end of the zip, where its central directory lives.
        QFile(broken).resize(QFileInfo(good).size() / 2);
    } else {
        // For no xml the archive holds notes.txt containing text; for bad xml it holds
        // mp3player.xml with an unclosed <musicplayer><station followed by text.
        QByteArray xml =
            kind == QLatin1String("bad xml") ? QByteArray("<musicplayer><station") : QByteArray();
        const QString name =
            xml.isEmpty() ? QStringLiteral("notes.txt") : QStringLiteral("mp3player.xml");
        QVERIFY(ZipTestSupport::writeArchive(broken, {{name.toUtf8(), xml + "text"}}));
    }
    rig.dialogs.expectFile(broken);
    rig.dialogs.expectMessage(Answer::Ok);
    rig.window->projects().OpenProject();

    QCOMPARE(rig.dialogs.shownTexts(), QStringList{message});
    QCOMPARE(rig.dialogs.shown().first().kind, UserDialogs::Kind::Error);
    QVERIFY(rig.window->documentPath().isEmpty());
    QVERIFY(rig.window->projectFilePath().isEmpty());
    QVERIFY(!rig.action("miSPL")->isEnabled());
    QVERIFY(!rig.window->isModified());
    QVERIFY(filesBelow(rig.folders().WorkDir).isEmpty());
    QVERIFY(!rig.waitPanelShown());
    QCOMPARE(rig.recent(), QStringList{good});
}

// A save that cannot finish must leave the previous archive byte for byte, keep the project
// modified, re-enable the window and leave no partial or temporary file beside kept.ppl.
void TestProjectCommands::failedSaveKeepsTheOldFile() {
    ProjectRig rig;
    const QString file = rig.savedProject(QStringLiteral("kept.ppl"));
    const QByteArray before = readAll(file);
    rig.makeModified();
    // Random bytes do not shrink: the archive outgrows what may be written.
    QFile big(rig.work(QStringLiteral("big.bin")));
    QVERIFY(big.open(QIODevice::WriteOnly));
    // 3 << 20 is 3 MiB of random data, three times the 1 MiB (1 << 20) limit set below.
    big.write(ZipTestSupport::randomBytes(3 << 20, 7));
    big.close();
    {
        // Scoped so the limit covers only this save and is lifted before the checks read files;
        // active() guards against a limit that silently did not apply.
        const FileSizeLimit limit(1 << 20);
        QVERIFY(limit.active());
        rig.dialogs.expectMessage(Answer::Ok);
        rig.window->projects().SaveProject();
    }
    QCOMPARE(rig.dialogs.shownTexts(), QStringList{QStringLiteral("Error in saving project")});
    QCOMPARE(readAll(file), before);
    QVERIFY(rig.window->isModified());
    QCOMPARE(rig.window->projectFilePath(), file);
    QVERIFY(rig.window->isEnabled());
    QVERIFY(!rig.waitPanelShown());
    QCOMPARE(QDir(rig.root.path()).entryList({QStringLiteral("kept*")}, QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("kept.ppl")});
}

// A recent entry is opened by its position in the menu, not by its caption, and opening it moves
// it to the front of the list.
void TestProjectCommands::recentEntriesOpenByPosition() {
    ProjectRig rig;
    const QString first = rig.savedProject(QStringLiteral("a.ppl"));
    const QString second = rig.savedProject(QStringLiteral("b.ppl"));
    QCOMPARE(rig.recent(), (QStringList{second, first}));
    QMenu* recentMenu = rig.window->findChild<QMenu*>(QStringLiteral("miRecent"));
    QCOMPARE(recentMenu->actions().at(1)->text(), QStringLiteral("[&1]  ") + first);
    // The caption is not what is opened: the position is.
    recentMenu->actions().at(1)->setText(QStringLiteral("changed"));
    recentMenu->actions().at(1)->trigger();
    QCOMPARE(rig.window->projectFilePath(), first);
    QCOMPARE(rig.recent(), (QStringList{first, second}));
    QVERIFY(!rig.waitPanelShown());
}

// A recent entry whose file has vanished shows an information box and stays in the list, and
// nothing is loaded.
void TestProjectCommands::missingRecentFileIsReportedAndKept() {
    ProjectRig rig;
    const QString file = rig.savedProject(QStringLiteral("gone.ppl"));
    rig.window->projects().CloseProject();
    QVERIFY(QFile::remove(file));
    rig.dialogs.expectMessage(Answer::Ok);
    // After the close, the deleted file is the menu's only and first entry.
    rig.window->findChild<QMenu*>(QStringLiteral("miRecent"))->actions().first()->trigger();
    QCOMPARE(rig.dialogs.shownTexts(),
             QStringList{QStringLiteral("The project file you selected does not exist!")});
    QCOMPARE(rig.dialogs.shown().first().kind, UserDialogs::Kind::Information);
    QCOMPARE(rig.recent(), QStringList{file});
    QVERIFY(rig.window->documentPath().isEmpty());
}

// The wizard shown when the window first appears lists the stored recent paths in stored order,
// with the first one selected. Cancel leaves no project, and showing the window again does not
// bring the wizard back.
void TestProjectCommands::startWizardShowsOnceAndOffersRecentProjects() {
    // The paths do not exist; the wizard is expected to offer them anyway.
    const QStringList stored = {QStringLiteral("/nowhere/b.ppl"), QStringLiteral("/nowhere/a.ppl")};
    ProjectRig rig(false, stored);
    rig.window->setStartWizardPending(true);
    bool answered = false;
    QStringList offered;
    QString selected;
    // answered is polled below until answerModal reports that the wizard was handled; the lambda
    // collects the combo's items before cancelling.
    answerModal<TfrmWizard>(answered, [&](TfrmWizard* wizard) {
        for (int i = 0; i < wizard->recentCombo()->count(); ++i) {
            offered << wizard->recentCombo()->itemText(i);
        }
        selected = wizard->recentCombo()->currentText();
        wizardChild<QPushButton>(wizard, "bbtnCancel")->click();
    });
    rig.window->show();
    rig.window->activateWindow();
    QTRY_VERIFY(answered);
    // Waits until the modal wizard has fully closed before state is inspected.
    QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
    QCOMPARE(offered, stored);
    QCOMPARE(selected, stored.first());
    QVERIFY(rig.window->documentPath().isEmpty());

    // Never again in this run.
    rig.window->hide();
    rig.window->show();
    rig.window->activateWindow();
    // A fixed wait gives a second wizard time to appear if it were going to; none may.
    QTest::qWait(100);
    QVERIFY(QApplication::activeModalWidget() == nullptr);
}

// The project is saved by a first rig and copied to the system temp folder before that rig is
// destroyed. The second rig starts with the copy as its only recent entry, and the wizard's Load
// choice opens it.
void TestProjectCommands::startWizardLoadsAProject() {
    QString file;
    {
        ProjectRig first;
        file = first.savedProject(QStringLiteral("wizard.ppl"));
        QFile::copy(file, QDir::tempPath() + QStringLiteral("/wizard.ppl"));
        file = QDir::tempPath() + QStringLiteral("/wizard.ppl");
    }
    ProjectRig rig(false, {file});
    rig.window->setStartWizardPending(true);
    bool answered = false;
    answerModal<TfrmWizard>(answered, [](TfrmWizard* wizard) {
        wizardChild<QRadioButton>(wizard, "radLoad")->click();
        wizardChild<QPushButton>(wizard, "bbtnNext")->click();
    });
    rig.window->show();
    rig.window->activateWindow();
    QTRY_VERIFY(answered);
    // QTRY_COMPARE, because loading may finish only after the wizard has closed.
    QTRY_COMPARE(rig.window->projectFilePath(), file);
    QCOMPARE(rig.window->documentPath(), rig.work(QStringLiteral("mp3player.xml")));
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    QFile::remove(file);
}

// Close in the start wizard takes the exit path exactly once, and that path skips the close steps:
// files in the working folder remain and no recent count is stored.
void TestProjectCommands::startWizardExitSkipsTheCloseSteps() {
    ProjectRig rig(false);
    rig.window->setStartWizardPending(true);
    // A file is placed in the working folder so that any emptying of it would be observable.
    QFile::copy(rig.exeDir + QStringLiteral("files/publish_page.htm"),
                rig.work(QStringLiteral("left.htm")));
    bool answered = false;
    answerModal<TfrmWizard>(answered, [](TfrmWizard* wizard) {
        wizardChild<QPushButton>(wizard, "bbtnClose")->click();
    });
    rig.window->show();
    rig.window->activateWindow();
    QTRY_VERIFY(answered);
    QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
    QCOMPARE(rig.exitCalls, 1);
    rig.window->close();
    // No close steps: the working folder and the stored recent list stay as they were.
    QVERIFY(QFileInfo::exists(rig.work(QStringLiteral("left.htm"))));
    QVERIFY(
        !TRecentItems::userStore()->contains(TRecentItems::storeKey() + QStringLiteral("/Count")));
}

BREL_TEST_MAIN(TestProjectCommands)
#include "tst_ProjectCommands.moc"
