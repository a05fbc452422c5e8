#include <QtTest>

#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>

#include "ProjectRig.h"
#include "TestMain.h"
#include "publishing/fPublishing.h"
#include "shell/ProjectController.h"

// A typed edit that has not been committed (no Return, the editor keeps the focus) must reach
// the document before any command runs, whichever control started the command.
namespace {

using Answer = UserDialogs::Answer;

const QString kSavePrompt = QStringLiteral("Do you want to save changes to this project?");
const QString kTyped = QStringLiteral("typed");

QLineEdit* editor(ProjectRig& rig, const char* name) {
    return rig.window->findChild<QLineEdit*>(QString::fromLatin1(name));
}

QToolButton* toolButton(ProjectRig& rig, const char* name) {
    return rig.window->findChild<QToolButton*>(QString::fromLatin1(name));
}

QStringList songsInFile(ProjectRig& rig, int album) {
    return rig.window->document().songTitles(album).value();
}

// Shows song `song` of album `album` in the editor and types `text` over its title without
// ending the edit.
void typeTitle(ProjectRig& rig, int album, int song, const QString& text) {
    rig.window->ShowAlbum(album);
    rig.setCurrentRow("ListSg", song);
    QLineEdit* title = editor(rig, "TntEdit1");
    QVERIFY(title->isEnabled());
    title->setFocus();
    title->selectAll();
    QTest::keyClicks(title, text);
    QCOMPARE(title->text(), text);
}

// A saved, unmodified project with two albums; returns its file.
QString savedTwoAlbums(ProjectRig& rig) {
    loadAlbums(rig, {{QStringLiteral("A0"), {QStringLiteral("s0"), QStringLiteral("s1")}},
                     {QStringLiteral("A1"), {QStringLiteral("t0")}}});
    const QString file = rig.root.path() + QStringLiteral("two.ppl");
    rig.dialogs.expectFile(file);
    rig.window->projects().SaveProjectAs();
    [&] { QVERIFY(!rig.window->isModified()); }();
    return file;
}

}  // namespace

class TestPendingEdit : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void toolButtonsCommitTheTypedTitle_data();
    void toolButtonsCommitTheTypedTitle();
    void projectCommandsCountTheTypedTitle_data();
    void projectCommandsCountTheTypedTitle();
    void saveAndPublishShowTheAlbumAgain_data();
    void saveAndPublishShowTheAlbumAgain();
    void editGoesToTheSongItWasTypedFor();
};

void TestPendingEdit::toolButtonsCommitTheTypedTitle_data() {
    QTest::addColumn<QByteArray>("button");
    QTest::addColumn<int>("answers");  // confirmation boxes answered No
    QTest::addColumn<QStringList>("songs");
    QTest::newRow("add remote song")
        << QByteArray("songTntToolButton5") << 0
        << QStringList{kTyped, QStringLiteral("s1"), QStringLiteral("New Song1")};
    QTest::newRow("move down") << QByteArray("songTntToolButton8") << 0
                               << QStringList{QStringLiteral("s1"), kTyped};
    // Delete asks first when several songs are selected; the edit is in before the question.
    QTest::newRow("delete, refused")
        << QByteArray("songTntToolButton6") << 1 << QStringList{kTyped, QStringLiteral("s1")};
    QTest::newRow("add album") << QByteArray("albTntToolButton1") << 0
                               << QStringList{kTyped, QStringLiteral("s1")};
}

void TestPendingEdit::toolButtonsCommitTheTypedTitle() {
    QFETCH(QByteArray, button);
    QFETCH(int, answers);
    QFETCH(QStringList, songs);
    ProjectRig rig;
    loadAlbums(rig, {{QStringLiteral("A0"), {QStringLiteral("s0"), QStringLiteral("s1")}}});
    typeTitle(rig, 0, 0, kTyped);
    if (answers > 0) {
        // Both songs selected by the list's own selection, the title editor keeps the focus.
        const QSignalBlocker quiet(rig.list("ListSg"));
        rig.list("ListSg")->selectionModel()->select(rig.list("ListSg")->model()->index(1, 0),
                                                     QItemSelectionModel::Select);
        rig.dialogs.expectMessage(Answer::No);
    }
    // A mouse click takes no focus from the editor (tool buttons do not take focus by click).
    toolButton(rig, button.constData())->click();
    QCOMPARE(songsInFile(rig, 0), songs);
    QVERIFY(rig.window->isModified());
    QVERIFY(rig.dialogs.allConsumed());
}

void TestPendingEdit::projectCommandsCountTheTypedTitle_data() {
    QTest::addColumn<QString>("command");
    QTest::addRow("New") << QStringLiteral("new");
    QTest::addRow("Open") << QStringLiteral("open");
    QTest::addRow("open recent") << QStringLiteral("recent");
    QTest::addRow("Close") << QStringLiteral("close");
    QTest::addRow("closing the window") << QStringLiteral("window");
}

// The typed change makes the project modified, so each command asks the save question; Cancel
// keeps the project with the typed title in its document.
void TestPendingEdit::projectCommandsCountTheTypedTitle() {
    QFETCH(QString, command);
    ProjectRig rig;
    const QString file = savedTwoAlbums(rig);
    typeTitle(rig, 0, 1, kTyped);
    QVERIFY(!rig.window->isModified());
    rig.dialogs.expectMessage(Answer::Cancel);
    if (command == QLatin1String("new")) {
        toolButton(rig, "ToolButton1")->click();
    } else if (command == QLatin1String("open")) {
        rig.dialogs.expectFile(file);
        toolButton(rig, "ToolButton2")->click();
    } else if (command == QLatin1String("recent")) {
        rig.window->projects().OpenRecentProject(file);
    } else if (command == QLatin1String("close")) {
        toolButton(rig, "ToolButton4")->click();
    } else {
        QVERIFY(!rig.window->close());
    }
    QCOMPARE(rig.dialogs.shownTexts(), QStringList{kSavePrompt});
    QCOMPARE(songsInFile(rig, 0), (QStringList{QStringLiteral("s0"), kTyped}));
    QVERIFY(rig.window->isModified());
    QVERIFY(!rig.window->documentPath().isEmpty());
}

void TestPendingEdit::saveAndPublishShowTheAlbumAgain_data() {
    QTest::addColumn<bool>("publish");
    QTest::addRow("Save") << false;
    QTest::addRow("Publish") << true;
}

// The clean-up before Save and Publish reloads the lists; the user's album and song come back,
// and the next typed edit reaches the document.
void TestPendingEdit::saveAndPublishShowTheAlbumAgain() {
    QFETCH(bool, publish);
    ProjectRig rig;
    // The empty album before the one being edited is removed by the clean-up.
    loadAlbums(rig, {{QStringLiteral("E"), {}},
                     {QStringLiteral("A1"), {QStringLiteral("s0"), QStringLiteral("s1")}}});
    typeTitle(rig, 1, 1, kTyped);
    const QString folder = rig.root.path() + QStringLiteral("site/");
    if (publish) {
        QDir().mkpath(folder);
        rig.dialogs.expectFolder(folder);
        bool answered = false;
        answerModal<TfrmPublishing>(answered, [](TfrmPublishing* dialog) { dialog->reject(); });
        toolButton(rig, "ToolButton6")->click();
        QVERIFY(answered);
        QVERIFY(readAll(folder + QStringLiteral("brelmusic/mp3player.xml")).contains("typed"));
    } else {
        rig.dialogs.expectFile(rig.root.path() + QStringLiteral("p.ppl"));
        toolButton(rig, "ToolButton3")->click();
        QVERIFY(!rig.window->isModified());
    }
    QCOMPARE(rig.items("ListAl"), QStringList{QStringLiteral("A1")});
    QCOMPARE(rig.selectedRows("ListAl").size(), 1);
    QCOMPARE(rig.currentRow("ListAl"), 0);
    QCOMPARE(songsInFile(rig, 0), (QStringList{QStringLiteral("s0"), kTyped}));
    QCOMPARE(rig.currentRow("ListSg"), 1);
    QCOMPARE(editor(rig, "TntEdit1")->text(), kTyped);

    // The song editor still writes.
    QLineEdit* title = editor(rig, "TntEdit1");
    title->setFocus();
    title->selectAll();
    QTest::keyClicks(title, QStringLiteral("again"));
    QTest::keyClick(title, Qt::Key_Return);
    QCOMPARE(songsInFile(rig, 0), (QStringList{QStringLiteral("s0"), QStringLiteral("again")}));
    QVERIFY(rig.dialogs.allConsumed());
}

// An edit is written to the song it was typed for, even when the list moved on without the
// editor losing the focus.
void TestPendingEdit::editGoesToTheSongItWasTypedFor() {
    ProjectRig rig;
    loadAlbums(rig, {{QStringLiteral("A0"), {QStringLiteral("s0"), QStringLiteral("s1")}}});
    typeTitle(rig, 0, 0, kTyped);
    rig.setCurrentRow("ListSg", 1);
    QCOMPARE(songsInFile(rig, 0), (QStringList{kTyped, QStringLiteral("s1")}));
    QCOMPARE(editor(rig, "TntEdit1")->text(), QStringLiteral("s1"));
}

BREL_TEST_MAIN(TestPendingEdit)
#include "tst_PendingEdit.moc"
