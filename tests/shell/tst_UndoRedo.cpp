/*
 * Checks that every kind of project edit made through the main window becomes one step in the
 * window's undo history. Undo restores the document file, the working folder's movie, the album
 * list and the modified flag, and redo brings back the edited state exactly. Further cases cover
 * the modified flag tracking the saved point in the history, the keys, menu items and tool buttons
 * that reach the history, the history being cleared when another project is opened or the project
 * is closed, a deleted album's music still being served for preview after undo, and destroying the
 * window with steps pending. Each test builds a ProjectRig with its own working folder and queues
 * dialog answers before the action that shows them.
 */
#include <QtTest>

#include <QCheckBox>
#include <QEventLoop>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRadioButton>
#include <QToolButton>
#include <QUndoStack>

#include "ModalAnswer.h"
#include "ProjectRig.h"
#include "TestMain.h"
#include "document/LanguageFiles.h"
#include "document/PlaylistMoves.h"
#include "platform/PreviewServer.h"
#include "player/uPlayerOptions.h"
#include "shell/DocumentHistory.h"
#include "shell/HistoryController.h"
#include "shell/PlaylistBox.h"
#include "shell/ProjectController.h"
#include "shell/SkinsController.h"
#include "shell/UndoTexts.h"

// Every edit of the project can be taken back and made again, and the modified flag follows.
namespace {

using Answer = UserDialogs::Answer;

// Converts a UTF-8 literal, so table entries and control names read as plain strings.
QString s(const char* text) {
    return QString::fromUtf8(text);
}

// Albums A0 (s0, s1, s2) and A1 (t0), each song with its music file in radio/, under a skin
// that offers the link buttons and every label.
void loadTwoAlbums(ProjectRig& rig) {
    // The song order within A0 is what selectSong's row numbers refer to in the edits below.
    loadAlbums(rig, {{s("A0"), {s("s0"), s("s1"), s("s2")}}, {s("A1"), {s("t0")}}},
               s("pod-aurora"));
}

QLineEdit* editor(ProjectRig& rig, const char* name) {
    return rig.window->findChild<QLineEdit*>(QString::fromLatin1(name));
}

// Types `text` into `name` and ends the edit with Return, as a user does.
void typeInto(ProjectRig& rig, const char* name, const QString& text) {
    QLineEdit* edit = editor(rig, name);
    // selectAll makes the typed keys replace the field's whole content, and Return ends the edit
    // as a user would.
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

void selectSong(ProjectRig& rig, int song) {
    // The row indexes the song list of the album currently shown.
    rig.setCurrentRow("ListSg", song);
}

// Runs the options dialog on `page`, lets `change` set its controls, and presses OK.
void changeInOptions(ProjectRig& rig, int page,
                     const std::function<void(TfrmPlayerOptions*)>& change) {
    // answerModal's handler sets answered when the dialog appears, so the QVERIFY fails if
    // openPlayerOptions returns without showing it. A QVERIFY failure here marks the test failed
    // but returns only from this helper.
    bool answered = false;
    answerModal<TfrmPlayerOptions>(answered, [&](TfrmPlayerOptions* dialog) {
        change(dialog);
        dialog->accept();
    });
    rig.window->openPlayerOptions(page);
    QVERIFY(answered);
}

// One edit of each kind, made through the window as a user makes it.
void makeEdit(ProjectRig& rig, const QString& edit) {
    // Each branch makes one edit, and the name must match a row of undoAndRedoEachKindOfEdit_data.
    // An unknown name does nothing, which the test then reports as an unchanged document.
    TfrmMain& window = *rig.window;
    if (edit == s("add album")) {
        window.playlist().AddAlbum();
    } else if (edit == s("rename album")) {
        window.ShowAlbum(1);
        typeInto(rig, "edAName", s("Renamed"));
    } else if (edit == s("delete album")) {
        window.ShowAlbum(0);
        // Deleting asks for confirmation, so the Yes answer is queued before the call.
        rig.dialogs.expectMessage(Answer::Yes);
        window.playlist().DeleteAlbums();
    } else if (edit == s("move album")) {
        // A1 is shown, so moving it up makes it the first album.
        window.ShowAlbum(1);
        window.playlist().MoveAlbums(MoveDirection::Up);
    } else if (edit == s("add song")) {
        window.playlist().AddRemoteSong();
    } else if (edit == s("delete song")) {
        selectSong(rig, 1);
        window.playlist().DeleteSongs();
    } else if (edit == s("move song")) {
        selectSong(rig, 0);
        window.playlist().MoveSongs(MoveDirection::Down);
    } else if (edit == s("set song field")) {
        selectSong(rig, 2);
        typeInto(rig, "TntEdit2", s("A composer"));
    } else if (edit == s("move song to album")) {
        selectSong(rig, 1);
        // Drops the selected song from the song list onto row 1 of the album list, moving it into
        // A1.
        auto* albums = rig.window->findChild<TPlaylistBox*>(s("ListAl"));
        albums->dropOnRow(rig.window->findChild<TPlaylistBox*>(s("ListSg")), 1);
    } else if (edit == s("option")) {
        changeInOptions(rig, TfrmPlayerOptions::DefaultSettings, [](TfrmPlayerOptions* dialog) {
            for (QRadioButton* mode :
                 dialog->findChild<QWidget*>(s("rgPlayMode"))->findChildren<QRadioButton*>()) {
                if (mode->text().startsWith(s("Shuffle"))) {
                    mode->click();
                }
            }
        });
    } else if (edit == s("label")) {
        changeInOptions(rig, TfrmPlayerOptions::TextLabels, [](TfrmPlayerOptions* dialog) {
            dialog->findChild<QLineEdit*>(s("edTitle"))->setText(s("Track:"));
        });
    } else if (edit == s("button")) {
        typeInto(rig, "bt1", s("Shop"));
    } else if (edit == s("skin")) {
        // The skin chooser answers vinyl-sleeve. Changing skin also copies that skin's movie into
        // the working folder, which is why the test compares the movie file as well as the
        // document.
        rig.skins.expectSkin(s("vinyl-sleeve"));
        window.skins().ChangeSkin();
    }
}

}  // namespace

class TestUndoRedo : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void undoAndRedoEachKindOfEdit_data();
    void undoAndRedoEachKindOfEdit();
    void undoOfDeletedAlbumBringsItsSongBackToThePreview();
    void stepsFollowTheSavedState();
    void keysAndMenuReachTheHistory();
    void openingAnotherProjectForgetsTheHistory();
    void closingWithUnsavedStepsTellsNobody();
};

void TestUndoRedo::undoAndRedoEachKindOfEdit_data() {
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("undoText");
    QTest::newRow("add album") << s("add album") << s("Undo Add Album");
    QTest::newRow("rename album") << s("rename album") << s("Undo Rename Album");
    QTest::newRow("delete album") << s("delete album") << s("Undo Delete Album");
    QTest::newRow("move album") << s("move album") << s("Undo Move Album");
    QTest::newRow("add song") << s("add song") << s("Undo Add Song");
    QTest::newRow("delete song") << s("delete song") << s("Undo Delete Song");
    QTest::newRow("move song") << s("move song") << s("Undo Move Song");
    QTest::newRow("set song field") << s("set song field") << s("Undo Edit Song");
    QTest::newRow("move song to album") << s("move song to album") << s("Undo Move Song to Album");
    QTest::newRow("option") << s("option") << s("Undo Player Options");
    QTest::newRow("label") << s("label") << s("Undo Player Options");
    QTest::newRow("button") << s("button") << s("Undo Change Button");
    QTest::newRow("skin") << s("skin") << s("Undo Change Skin");
}

// setModified(false) sets the baseline, so the flag must be off again after undo. The edit must
// change the document file, set the flag and name itself on the Undo item. Undo must restore the
// file, the movie and the album list byte for byte, and redo must reproduce the edited versions.
void TestUndoRedo::undoAndRedoEachKindOfEdit() {
    QFETCH(QString, edit);
    QFETCH(QString, undoText);
    ProjectRig rig;
    loadTwoAlbums(rig);
    rig.window->setModified(false);
    const QString document = rig.window->documentPath();
    const QString movie = rig.work(s("mp3player.swf"));
    const QByteArray documentBefore = readAll(document);
    const QByteArray movieBefore = readAll(movie);
    const QStringList albumsBefore = rig.items("ListAl");

    makeEdit(rig, edit);
    const QByteArray documentAfter = readAll(document);
    const QByteArray movieAfter = readAll(movie);
    const QStringList albumsAfter = rig.items("ListAl");
    QVERIFY(documentAfter != documentBefore);
    QVERIFY(rig.window->isModified());
    // Removes the ampersand that marks the keyboard letter before comparing with the table's text.
    QCOMPARE(rig.action("miUndo")->text().remove(QLatin1Char('&')), undoText);
    QVERIFY(rig.action("miUndo")->isEnabled());
    // Every shipped language has a name of its own for the step.
    const QString step = rig.window->history().stack().undoText();
    for (const char* code : {"de", "fr", "es"}) {
        const ResultOf<LanguageTexts> texts =
            ReadLanguageTexts(rig.exeDir + QStringLiteral("lang/") + QLatin1String(code) +
                              QStringLiteral("/lang.xml"));
        QVERIFY(texts.ok());
        QVERIFY2(UndoTexts(texts.value()).stepName(step) != step, code);
    }

    rig.window->edits().UndoEdit();
    QCOMPARE(readAll(document), documentBefore);
    QCOMPARE(readAll(movie), movieBefore);
    QCOMPARE(rig.items("ListAl"), albumsBefore);
    QVERIFY(!rig.window->isModified());
    QVERIFY(rig.action("miRedo")->isEnabled());

    rig.window->edits().RedoEdit();
    QCOMPARE(readAll(document), documentAfter);
    QCOMPARE(readAll(movie), movieAfter);
    QCOMPARE(rig.items("ListAl"), albumsAfter);
    QVERIFY(rig.window->isModified());
    // The window reads what it shows from the restored state, not from before the undo.
    QCOMPARE(rig.window->document().albumNames().value(), albumsAfter);
}

// Deleting A0 leaves s1's music file in the working folder until the next save. Undo therefore
// brings back a song whose file still exists, and the preview server must serve it.
void TestUndoRedo::undoOfDeletedAlbumBringsItsSongBackToThePreview() {
    ProjectRig rig;
    loadTwoAlbums(rig);
    const QString music = rig.work(s("radio/s1.mp3"));
    rig.window->ShowAlbum(0);
    rig.dialogs.expectMessage(Answer::Yes);
    rig.window->playlist().DeleteAlbums();
    QCOMPARE(rig.items("ListAl"), QStringList{s("A1")});
    // The file waits for the clean-up before saving, in case the delete is taken back.
    QVERIFY(QFileInfo(music).isFile());

    rig.window->edits().UndoEdit();
    QCOMPARE(rig.items("ListAl"), (QStringList{s("A0"), s("A1")}));
    rig.window->ShowAlbum(0);
    QCOMPARE(rig.items("ListSg"), (QStringList{s("s0"), s("s1"), s("s2")}));
    QCOMPARE(rig.songFile(0, 1), s("radio/s1.mp3"));

    // The preview gets the song from the working folder over the preview server.
    const QUrl address = PreviewServer::shared().addressOf(music);
    QVERIFY2(address.isValid(), qPrintable(PreviewServer::shared().errorString()));
    QNetworkAccessManager network;
    QNetworkReply* reply = network.get(QNetworkRequest(address));
    QEventLoop wait;
    connect(reply, &QNetworkReply::finished, &wait, &QEventLoop::quit);
    // A ten second timer ends the wait if no reply arrives, so a server that never answers fails
    // the checks below instead of blocking the run.
    QTimer::singleShot(10000, &wait, &QEventLoop::quit);
    wait.exec();
    QVERIFY(reply->isFinished());
    QCOMPARE(reply->error(), QNetworkReply::NoError);
    // The file's content is expected to be the song's name.
    QCOMPARE(reply->readAll(), QByteArray("s1"));
    reply->deleteLater();
}

// After SaveProjectAs, the clean point is the saved state: two adds followed by two undos return
// to it, and so does a move followed by its undo. Deleting a song keeps its music file until
// SaveProject, which removes the deleted song's file and keeps the file of a song the document
// still names.
void TestUndoRedo::stepsFollowTheSavedState() {
    ProjectRig rig;
    loadTwoAlbums(rig);
    const QString file = rig.root.path() + s("steps.ppl");
    rig.dialogs.expectFile(file);
    rig.window->projects().SaveProjectAs();
    QVERIFY(!rig.window->isModified());

    rig.window->playlist().AddAlbum();
    rig.window->playlist().AddAlbum();
    QVERIFY(rig.window->isModified());
    rig.window->edits().UndoEdit();
    // One added album still stands, so the project is still modified.
    QVERIFY(rig.window->isModified());
    rig.window->edits().UndoEdit();
    QVERIFY(!rig.window->isModified());
    // Undoing past the saved state is a change again.
    rig.window->ShowAlbum(0);
    rig.window->playlist().MoveAlbums(MoveDirection::Down);
    QVERIFY(rig.window->isModified());
    rig.window->edits().UndoEdit();
    QVERIFY(!rig.window->isModified());

    // Deleted songs' files leave the project only with the save, which packs what the
    // document names, exactly as before.
    rig.window->ShowAlbum(0);
    selectSong(rig, 0);
    rig.window->playlist().DeleteSongs();
    QVERIFY(QFileInfo(rig.work(s("radio/s0.mp3"))).isFile());
    rig.window->projects().SaveProject();
    QVERIFY(!QFileInfo(rig.work(s("radio/s0.mp3"))).exists());
    QVERIFY(QFileInfo(rig.work(s("radio/s1.mp3"))).isFile());
    QVERIFY(!rig.window->isModified());
}

void TestUndoRedo::keysAndMenuReachTheHistory() {
    ProjectRig rig;
    loadTwoAlbums(rig);
    // Shortcut keys go to the active window, so the test waits for it to become active before
    // sending them.
    QVERIFY(QTest::qWaitForWindowActive(rig.window.get()));
    rig.window->playlist().AddAlbum();
    QCOMPARE(rig.items("ListAl").size(), 3);
    rig.list("ListAl")->setFocus();
    // Ctrl+Z undoes and Ctrl+Y redoes. Ctrl+Shift+Z also redoes, so after the second undo the list
    // is back to three albums.
    QTest::keyClick(rig.window.get(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(rig.items("ListAl").size(), 2);
    QTest::keyClick(rig.window.get(), Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(rig.items("ListAl").size(), 3);
    QTest::keyClick(rig.window.get(), Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(rig.window.get(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(rig.items("ListAl").size(), 3);
    // The tool buttons share the menu items, their state and the step they name.
    auto* undoButton = rig.window->findChild<QToolButton*>(s("tbUndo"));
    auto* redoButton = rig.window->findChild<QToolButton*>(s("tbRedo"));
    QVERIFY(undoButton != nullptr && redoButton != nullptr);
    QVERIFY(undoButton->isEnabled());
    QVERIFY(!redoButton->isEnabled());
    // The tool tip carries the name of the step that Undo would take back.
    QCOMPARE(undoButton->toolTip(), s("Undo Add Album"));
    QTest::mouseClick(undoButton, Qt::LeftButton);
    QCOMPARE(rig.items("ListAl").size(), 2);
    QVERIFY(redoButton->isEnabled());
    QTest::mouseClick(redoButton, Qt::LeftButton);
    QCOMPARE(rig.items("ListAl").size(), 3);

    // A typed edit still pending is the newest change: Undo takes it back first.
    rig.window->ShowAlbum(0);
    QLineEdit* name = editor(rig, "edAName");
    name->setFocus();
    name->selectAll();
    QTest::keyClicks(name, s("Typed"));
    // The typed name is still uncommitted. Undo drops it, leaving A0, and does not undo the added
    // album, so three albums remain.
    rig.action("miUndo")->trigger();
    QCOMPARE(rig.items("ListAl").first(), s("A0"));
    QCOMPARE(rig.items("ListAl").size(), 3);
}

void TestUndoRedo::openingAnotherProjectForgetsTheHistory() {
    ProjectRig rig;
    // savedProject writes another project file to open, and AddAlbum leaves an undo step. The No
    // answer declines saving that change, then the file answer picks the project to open.
    const QString file = rig.savedProject(s("other.ppl"));
    rig.window->playlist().AddAlbum();
    QVERIFY(rig.window->history().stack().canUndo());
    rig.dialogs.expectMessage(Answer::No);
    rig.dialogs.expectFile(file);
    rig.window->projects().OpenProject();
    QVERIFY(!rig.window->history().stack().canUndo());
    QVERIFY(!rig.action("miUndo")->isEnabled());
    QVERIFY(!rig.window->isModified());

    // Closing, with saving declined again, also empties the stack.
    rig.window->playlist().AddAlbum();
    rig.dialogs.expectMessage(Answer::No);
    rig.window->projects().CloseProject();
    QVERIFY(!rig.window->history().stack().canUndo());
}

// The history dies with the window. Its stack turns clean as it is cleared; that must not reach
// the window, whose members are already gone by then (it wrote to freed memory).
void TestUndoRedo::closingWithUnsavedStepsTellsNobody() {
    // AddAlbum leaves the stack not clean, so clearing it during destruction turns it clean. The
    // separate listener outlives the window and would count any cleanChanged emitted to it.
    ProjectRig rig;
    loadTwoAlbums(rig);
    rig.window->playlist().AddAlbum();
    QVERIFY(rig.window->isModified());
    QObject listener;
    int heard = 0;
    connect(&rig.window->history().stack(), &QUndoStack::cleanChanged, &listener,
            [&heard] { ++heard; });
    rig.window.reset();
    QCOMPARE(heard, 0);
}

BREL_TEST_MAIN(TestUndoRedo)
#include "tst_UndoRedo.moc"
