/*
 * Drives the playlist editor of the main window through a ProjectRig: each test loads albums into
 * a project, works menu actions, tool buttons, list selections, drags and line editors, then
 * checks that the document's album names and song titles, the rows shown in ListAl and ListSg, and
 * the selection and enabled state all agree. Message boxes and file pickers are answered ahead of
 * time through rig.dialogs, so each expectMessage, expectFile or expectFiles must be queued before
 * the command that shows it. Several tests compare the document file's bytes or the undo stack's
 * count before and after a step to prove that an action wrote nothing, or wrote exactly one
 * undoable step.
 */
#include <QtTest>

#include <QAction>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QUndoStack>

#include <memory>

#include "ProjectRig.h"
#include "TestMain.h"
#include "document/PlaylistMoves.h"
#include "playlist/PlaylistModels.h"
#include "shell/DocumentHistory.h"
#include "shell/PlaylistBox.h"

namespace {

using Answer = UserDialogs::Answer;

// Reads the names from the document rather than from the list widget, so comparing it with
// rig.items checks that the list and the document agree; value() assumes the read succeeded.
QStringList albumsInFile(ProjectRig& rig) {
    return rig.window->document().albumNames().value();
}

// Same as above for one album's song titles, where album is the album's position in the document.
QStringList songsInFile(ProjectRig& rig, int album) {
    return rig.window->document().songTitles(album).value();
}

// Five albums mixing empty and filled song lists: the empty A2 and A4 let delete tests reach the
// path without a question, and A1's two songs serve the tests that follow the song list.
const QList<Album> kFive = {{QStringLiteral("A0"), {QStringLiteral("s00")}},
                            {QStringLiteral("A1"), {QStringLiteral("s10"), QStringLiteral("s11")}},
                            {QStringLiteral("A2"), {}},
                            {QStringLiteral("A3"), {QStringLiteral("s30")}},
                            {QStringLiteral("A4"), {}}};

}  // namespace

// QtTest runs each private slot as one test, and a slot ending in _data supplies the rows for the
// slot of the same name.
class TestPlaylistEditing : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void clickingAnAlbumShowsItsSongs();
    void addAlbumNamesAndRename();
    void addAlbumWithDefaultSongs();
    void deleteAlbums();
    void moveAlbums_data();
    void moveAlbums();
    void selectAllAlbumsSwitchesTheSongListOff();
    void dragReordersAlbums();
    void songsDroppedOnAnotherAlbum();
    void dragThroughTheModels_data();
    void dragThroughTheModels();
    void addLocalSongs();
    void deleteSongs();
    void songCommandsFollowTheList();
    void songEditorModesAndBrowse();
    void remoteAddressesOpenInRemoteMode_data();
    void remoteAddressesOpenInRemoteMode();
    void titleEditCommitsOnReturn();
};

// A song of A0 is selected first, so switching to A1 shows that the song list is refilled with
// A1's songs and loses that selection while its current row is 1; the edit pages turn to the album
// page with A1's name.
void TestPlaylistEditing::clickingAnAlbumShowsItsSongs() {
    ProjectRig rig;
    loadAlbums(rig, kFive);
    rig.select("ListSg", {0});
    rig.setCurrentRow("ListAl", 1);
    QCOMPARE(rig.items("ListSg"), (QStringList{QStringLiteral("s10"), QStringLiteral("s11")}));
    QCOMPARE(rig.currentRow("ListSg"), 1);
    QVERIFY(rig.selectedRows("ListSg").isEmpty());
    QCOMPARE(rig.window->findChild<QStackedWidget*>(QStringLiteral("nbkEdit"))->currentWidget(),
             rig.window->findChild<QWidget*>(QStringLiteral("pgAlbum")));
    QCOMPARE(rig.window->findChild<QLineEdit*>(QStringLiteral("edAName"))->text(),
             QStringLiteral("A1"));
}

void TestPlaylistEditing::addAlbumNamesAndRename() {
    ProjectRig rig;
    // The project already holds "New Album1" and a lower-case "new album2"; the added album is
    // still expected to be "New Album2", so a name that differs only in letter case does not push
    // the number on.
    loadAlbums(rig, {{QStringLiteral("New Album1"), {}}, {QStringLiteral("new album2"), {}}});
    QVERIFY(!rig.window->isModified());
    rig.action("miAlbumAdd")->trigger();
    QCOMPARE(albumsInFile(rig).last(), QStringLiteral("New Album2"));
    QCOMPARE(rig.items("ListAl").last(), QStringLiteral("New Album2"));
    QCOMPARE(rig.selectedRows("ListAl"), QList<int>{2});
    QVERIFY(rig.window->isModified());

    // Typing and Return renames; the name is taken as typed, even empty.
    auto* name = rig.window->findChild<QLineEdit*>(QStringLiteral("edAName"));
    name->setFocus();
    name->selectAll();
    // Delete on the fully selected text empties the field, and Return commits that empty name to
    // both the document and the list.
    QTest::keyClick(name, Qt::Key_Delete);
    QTest::keyClick(name, Qt::Key_Return);
    QCOMPARE(albumsInFile(rig).last(), QString());
    QCOMPARE(rig.items("ListAl").last(), QString());
}

void TestPlaylistEditing::addAlbumWithDefaultSongs() {
    ProjectRig rig;
    loadAlbums(rig, {{QStringLiteral("A"), {}}});
    // These settings are set before the album is added; the new album is expected to get two
    // songs, New Song1 and New Song2, whose files are copied into radio/ under their own file
    // names, with the last one selected and shown in the title editor.
    rig.window->settings().cbdefs = 1;
    rig.window->settings().defs1 = rig.root.write(QStringLiteral("songs/one.mp3"), "1");
    rig.window->settings().defs2 = rig.root.write(QStringLiteral("songs/two.mp3"), "2");
    rig.action("miAlbumAdd")->trigger();
    QCOMPARE(songsInFile(rig, 1),
             (QStringList{QStringLiteral("New Song1"), QStringLiteral("New Song2")}));
    QCOMPARE(rig.songFile(1, 0), QStringLiteral("radio/one.mp3"));
    QCOMPARE(rig.songFile(1, 1), QStringLiteral("radio/two.mp3"));
    QCOMPARE(rig.selectedRows("ListSg"), QList<int>{1});
    QCOMPARE(rig.window->findChild<QLineEdit*>(QStringLiteral("TntEdit1"))->text(),
             QStringLiteral("New Song2"));
}

void TestPlaylistEditing::deleteAlbums() {
    ProjectRig rig;
    loadAlbums(rig, kFive);
    // A1 (row 1) and A3 (row 3) both hold songs, which is what makes the delete ask first.
    rig.select("ListAl", {1, 3});
    // No keeps everything.
    rig.dialogs.expectMessage(Answer::No);
    rig.action("miAlbumDelete")->trigger();
    QCOMPARE(albumsInFile(rig).size(), 5);
    QCOMPARE(rig.dialogs.shownTexts(),
             QStringList{QStringLiteral("Album(s) you have selected contains songs.\r\nAre you "
                                        "sure you want to delete all the selected item(s)?")});
    // Yes removes A1 and A3, leaving A0, A2 and A4; the selection moves to row 0, whose only song
    // s00 is shown.
    rig.dialogs.expectMessage(Answer::Yes);
    rig.action("miAlbumDelete")->trigger();
    QCOMPARE(albumsInFile(rig),
             (QStringList{QStringLiteral("A0"), QStringLiteral("A2"), QStringLiteral("A4")}));
    QCOMPARE(rig.items("ListAl"), albumsInFile(rig));
    // The deleted album's music stays for an undo; the clean-up before saving removes it.
    QVERIFY(QFileInfo::exists(rig.work(QStringLiteral("radio/s10.mp3"))));
    QVERIFY(QFileInfo::exists(rig.work(QStringLiteral("radio/s00.mp3"))));
    QCOMPARE(rig.selectedRows("ListAl"), QList<int>{0});
    QCOMPARE(rig.items("ListSg"), QStringList{QStringLiteral("s00")});
    QVERIFY(rig.window->isModified());

    // Albums without songs go without a question; the last one leaves the song list off.
    rig.dialogs.clearShown();
    // After the first delete rows 1 and 2 are A2 and A4, both empty, so no box appears; A0 still
    // holds s00, hence the Yes queued before deleting it.
    rig.select("ListAl", {1, 2});
    rig.action("miAlbumDelete")->trigger();
    QVERIFY(rig.dialogs.shown().isEmpty());
    rig.dialogs.expectMessage(Answer::Yes);
    rig.select("ListAl", {0});
    rig.action("miAlbumDelete")->trigger();
    // With no album left the song list and the delete command are off, while adding an album stays
    // possible.
    QVERIFY(rig.items("ListAl").isEmpty());
    QVERIFY(!rig.list("ListSg")->isEnabled());
    QVERIFY(!rig.action("miAlbumDelete")->isEnabled());
    QVERIFY(rig.action("miAlbumAdd")->isEnabled());
}

void TestPlaylistEditing::moveAlbums_data() {
    QTest::addColumn<bool>("up");
    QTest::addColumn<QList<int>>("rows");
    QTest::addColumn<QStringList>("order");
    QTest::addColumn<QList<int>>("selectedAfter");
    // Builds the expected order from positions, so names({1, 0, 3, 2, 4}) is A1, A0, A3, A2, A4.
    const auto names = [](std::initializer_list<int> positions) {
        QStringList list;
        for (int p : positions) {
            list << QStringLiteral("A%1").arg(p);
        }
        return list;
    };
    // Rows 1 and 3 each move up one: A1 swaps with A0 and A3 with A2, and the selection follows to
    // rows 0 and 2.
    QTest::newRow("up 1 and 3") << true << QList<int>{1, 3} << names({1, 0, 3, 2, 4})
                                << QList<int>{0, 2};
    // When row 0 is part of the selection nothing moves at all, not even row 2, and the selection
    // stays as it was.
    QTest::newRow("up with the first")
        << true << QList<int>{0, 2} << names({0, 1, 2, 3, 4}) << QList<int>{0, 2};
    QTest::newRow("down 0 and 2") << false << QList<int>{0, 2} << names({1, 0, 3, 2, 4})
                                  << QList<int>{1, 3};
    // Moving the last row down changes nothing.
    QTest::newRow("down with the last")
        << false << QList<int>{4} << names({0, 1, 2, 3, 4}) << QList<int>{4};
}

void TestPlaylistEditing::moveAlbums() {
    QFETCH(bool, up);
    QFETCH(QList<int>, rows);
    QFETCH(QStringList, order);
    QFETCH(QList<int>, selectedAfter);
    ProjectRig rig;
    loadAlbums(rig, kFive);
    rig.select("ListAl", rows);
    // albTntToolButton3 is the button clicked for up and albTntToolButton4 the one clicked for
    // down.
    rig.window
        ->findChild<QToolButton*>(up ? QStringLiteral("albTntToolButton3")
                                     : QStringLiteral("albTntToolButton4"))
        ->click();
    QCOMPARE(albumsInFile(rig), order);
    QCOMPARE(rig.items("ListAl"), order);
    QCOMPARE(rig.selectedRows("ListAl"), selectedAfter);
}

void TestPlaylistEditing::selectAllAlbumsSwitchesTheSongListOff() {
    ProjectRig rig;
    loadAlbums(rig, {{QStringLiteral("A"), {QStringLiteral("a")}},
                     {QStringLiteral("B"), {}},
                     {QStringLiteral("C"), {}}});
    // Selecting every album empties and disables the song list and turns off the album edit and
    // add-remote commands.
    rig.action("miAlbumSelectAll")->trigger();
    QCOMPARE(rig.selectedRows("ListAl"), (QList<int>{0, 1, 2}));
    QVERIFY(rig.items("ListSg").isEmpty());
    QVERIFY(!rig.list("ListSg")->isEnabled());
    QVERIFY(!rig.action("miAlbumEdit")->isEnabled());
    QVERIFY(!rig.action("miSongAddRemote")->isEnabled());
    auto* popUp = rig.window->findChild<QMenu*>(QStringLiteral("pmAl"));
    // Emitting aboutToShow lets the pop-up update its items as if it were opening; with every row
    // already selected its select-all item is expected off.
    Q_EMIT popUp->aboutToShow();
    QVERIFY(!popUp->findChild<QAction*>(QStringLiteral("pmiAlSelectAll"))->isEnabled());
}

void TestPlaylistEditing::dragReordersAlbums() {
    ProjectRig rig;
    loadAlbums(rig, kFive);
    auto* albums = qobject_cast<TPlaylistBox*>(rig.list("ListAl"));
    // Rows 1 and 2 (A1, A2) are dragged; each dragOverRow call shifts the block one line, and a
    // further step is refused because the block would pass the list's end.
    rig.select("ListAl", {1, 2});
    albums->beginLineDrag();
    // The mouse goes from line 2 to line 3, then to line 4.
    QVERIFY(albums->dragOverRow(albums, 3));
    QVERIFY(albums->dragOverRow(albums, 4));
    QVERIFY(!albums->moveSelectedLines(1));                     // would leave the list
    QCOMPARE(albumsInFile(rig).first(), QStringLiteral("A0"));  // untouched while dragging
    // The document changes only when the drag ends: the two-line block whose last line reached row
    // 4 starts at row 3, giving A0, A3, A4, A1, A2 with rows 3 and 4 selected.
    albums->endLineDrag();
    const QStringList order = {QStringLiteral("A0"), QStringLiteral("A3"), QStringLiteral("A4"),
                               QStringLiteral("A1"), QStringLiteral("A2")};
    QCOMPARE(rig.items("ListAl"), order);
    QCOMPARE(albumsInFile(rig), order);
    QCOMPARE(rig.selectedRows("ListAl"), (QList<int>{3, 4}));
    QVERIFY(rig.window->isModified());
}

void TestPlaylistEditing::songsDroppedOnAnotherAlbum() {
    ProjectRig rig;
    loadAlbums(rig, {{QStringLiteral("A"),
                      {QStringLiteral("a1"), QStringLiteral("a2"), QStringLiteral("a3")}},
                     {QStringLiteral("B"), {}},
                     {QStringLiteral("C"), {QStringLiteral("c1")}}});
    auto* songs = qobject_cast<TPlaylistBox*>(rig.list("ListSg"));
    auto* albums = qobject_cast<TPlaylistBox*>(rig.list("ListAl"));
    // Songs a1 and a3 (rows 0 and 2) are dragged; after the drop onto C they are appended after
    // c1, A keeps a2, and the album selection returns to the source album at row 0.
    rig.select("ListSg", {0, 2});
    songs->beginLineDrag();
    // Over the album the songs come from nothing may be dropped; over another, the drop is
    // offered and that album is marked while the focus stays on the source.
    QVERIFY(!albums->dragOverRow(songs, 0));
    QVERIFY(albums->dragOverRow(songs, 2));
    QCOMPARE(rig.selectedRows("ListAl"), QList<int>{2});
    QCOMPARE(rig.currentRow("ListAl"), 0);
    // Albums are never dropped on the song list.
    QVERIFY(!songs->dragOverRow(albums, 0));
    albums->dropOnRow(songs, 2);
    songs->endLineDrag();
    QCOMPARE(songsInFile(rig, 2),
             (QStringList{QStringLiteral("c1"), QStringLiteral("a1"), QStringLiteral("a3")}));
    QCOMPARE(songsInFile(rig, 0), QStringList{QStringLiteral("a2")});
    QCOMPARE(rig.items("ListSg"), QStringList{QStringLiteral("a2")});
    QCOMPARE(rig.selectedRows("ListAl"), QList<int>{0});
    QVERIFY(rig.window->isModified());
}

// A drag as the models see it: lines moved in the list (moveRows) and applied once, or song
// lines dropped on an album. The document, both lists and the history follow, one step a drag.
void TestPlaylistEditing::dragThroughTheModels_data() {
    QTest::addColumn<QString>("list");
    QTest::addColumn<QList<int>>("selected");
    // Reorder: {first row, row count, destination} for moveRows; empty for a drop.
    QTest::addColumn<QList<int>>("move");
    // Row of the album the song lines are dropped on; -1 for a reorder, where that column is
    // unused.
    QTest::addColumn<int>("dropOnAlbum");
    QTest::addColumn<QStringList>("albumsAfter");
    QTest::addColumn<QStringList>("firstAlbumAfter");
    QTest::addColumn<QStringList>("secondAlbumAfter");
    QTest::addColumn<QStringList>("songListAfter");
    QTest::addColumn<QList<int>>("selectedAfter");
    QTest::addColumn<QString>("undoText");
    const QStringList albums{QStringLiteral("A0"), QStringLiteral("A1"), QStringLiteral("A2")};
    const QStringList songs{QStringLiteral("s0"), QStringLiteral("s1"), QStringLiteral("s2")};
    const QStringList secondAlbum{QStringLiteral("t0")};
    // moveRows(0, 2, 3) inserts rows 0 and 1 before the old row 3, i.e. after A2, giving A2, A0,
    // A1; with two albums selected afterwards the song list is expected empty.
    QTest::newRow("two albums down past the third")
        << QStringLiteral("ListAl") << QList<int>{0, 1} << QList<int>{0, 2, 3} << -1
        << QStringList{QStringLiteral("A2"), QStringLiteral("A0"), QStringLiteral("A1")} << songs
        << secondAlbum << QStringList() << QList<int>{1, 2} << QStringLiteral("Move Album");
    // moveRows(2, 1, 0) puts A2 before row 0, and the selection follows it to row 0.
    QTest::newRow("last album to the top")
        << QStringLiteral("ListAl") << QList<int>{2} << QList<int>{2, 1, 0} << -1
        << QStringList{QStringLiteral("A2"), QStringLiteral("A0"), QStringLiteral("A1")} << songs
        << secondAlbum << QStringList() << QList<int>{0} << QStringLiteral("Move Album");
    const QStringList lastFirst{QStringLiteral("s1"), QStringLiteral("s2"), QStringLiteral("s0")};
    // Destination 3 lies past the last of three songs, so s0 lands at the end.
    QTest::newRow("first song to the end")
        << QStringLiteral("ListSg") << QList<int>{0} << QList<int>{0, 1, 3} << -1 << albums
        << lastFirst << secondAlbum << lastFirst << QList<int>{2} << QStringLiteral("Move Song");
    const QStringList secondFirst{QStringLiteral("s1"), QStringLiteral("s0"), QStringLiteral("s2")};
    QTest::newRow("second song to the top")
        << QStringLiteral("ListSg") << QList<int>{1} << QList<int>{1, 1, 0} << -1 << albums
        << secondFirst << secondAlbum << secondFirst << QList<int>{0}
        << QStringLiteral("Move Song");
    // Dropped on its own line: nothing moved, nothing written, no step.
    QTest::newRow("song kept in its place")
        << QStringLiteral("ListSg") << QList<int>{1} << QList<int>{1, 1, 2} << -1 << albums << songs
        << secondAlbum << songs << QList<int>{1} << QString();
    // s0 and s2 go to A1 after its t0; A0 keeps only s1, which the song list shows with nothing
    // selected.
    QTest::newRow("two songs onto the second album")
        << QStringLiteral("ListSg") << QList<int>{0, 2} << QList<int>() << 1 << albums
        << QStringList{QStringLiteral("s1")}
        << QStringList{QStringLiteral("t0"), QStringLiteral("s0"), QStringLiteral("s2")}
        << QStringList{QStringLiteral("s1")} << QList<int>()
        << QStringLiteral("Move Song to Album");
    // Dropping songs on the album they come from is refused, so nothing is written and no step is
    // made.
    QTest::newRow("songs onto their own album")
        << QStringLiteral("ListSg") << QList<int>{1} << QList<int>() << 0 << albums << songs
        << secondAlbum << songs << QList<int>{1} << QString();
}

void TestPlaylistEditing::dragThroughTheModels() {
    QFETCH(QString, list);
    QFETCH(QList<int>, selected);
    QFETCH(QList<int>, move);
    QFETCH(int, dropOnAlbum);
    QFETCH(QStringList, albumsAfter);
    QFETCH(QStringList, firstAlbumAfter);
    QFETCH(QStringList, secondAlbumAfter);
    QFETCH(QStringList, songListAfter);
    QFETCH(QList<int>, selectedAfter);
    QFETCH(QString, undoText);
    ProjectRig rig;
    loadAlbums(rig, {{QStringLiteral("A0"),
                      {QStringLiteral("s0"), QStringLiteral("s1"), QStringLiteral("s2")}},
                     {QStringLiteral("A1"), {QStringLiteral("t0")}},
                     {QStringLiteral("A2"), {}}});
    // The document file's bytes and the album list are taken before the drag so Undo can be
    // checked against them.
    const QByteArray before = readAll(rig.window->documentPath());
    const QStringList albumsBefore = rig.items("ListAl");
    const QUndoStack& steps = rig.window->history().stack();
    const int stepsBefore = steps.count();
    // Kept in a local array because constData() must stay valid across the calls below.
    const QByteArray name = list.toLatin1();
    rig.select(name.constData(), selected);
    PlaylistListModel& model =
        *qobject_cast<PlaylistListModel*>(rig.list(name.constData())->model());
    if (!move.isEmpty()) {
        // The lines move in the list only until the drag is applied.
        const bool moves = !undoText.isEmpty();
        QCOMPARE(model.moveRows({}, move.at(0), move.at(1), {}, move.at(2)), moves);
        QCOMPARE(model.hasMovedRows(), moves);
        // Moved rows live only in the model until applyMovedRows, so the document file is still
        // unchanged here.
        QCOMPARE(readAll(rig.window->documentPath()), before);
        model.applyMovedRows();
        QVERIFY(!model.hasMovedRows());
    } else {
        AlbumListModel& albums = rig.window->playlist().albumModel();
        // The object mimeData returns is held in a unique_ptr so it is deleted when the test ends.
        const std::unique_ptr<QMimeData> lines(
            model.mimeData(rig.list(name.constData())->selectionModel()->selectedRows()));
        const QModelIndex target = albums.index(dropOnAlbum, 0);
        // Row and column -1 with a valid parent index is Qt's form for a drop onto the album item
        // itself rather than between items.
        QCOMPARE(albums.canDropMimeData(lines.get(), Qt::MoveAction, -1, -1, target),
                 !undoText.isEmpty());
        QCOMPARE(albums.dropMimeData(lines.get(), Qt::MoveAction, -1, -1, target),
                 !undoText.isEmpty());
    }
    QCOMPARE(albumsInFile(rig), albumsAfter);
    // Albums are found by name because a reorder changes where A0 and A1 sit; indexOf returns
    // qsizetype, hence the int cast.
    QCOMPARE(songsInFile(rig, int(albumsAfter.indexOf(QStringLiteral("A0")))), firstAlbumAfter);
    QCOMPARE(songsInFile(rig, int(albumsAfter.indexOf(QStringLiteral("A1")))), secondAlbumAfter);
    QCOMPARE(rig.items("ListAl"), albumsAfter);
    QCOMPARE(rig.items("ListSg"), songListAfter);
    QCOMPARE(rig.selectedRows(name.constData()), selectedAfter);
    // One step, and its Undo gives back the document and the lists as they were.
    QCOMPARE(steps.count(), stepsBefore + (undoText.isEmpty() ? 0 : 1));
    if (undoText.isEmpty()) {
        QCOMPARE(readAll(rig.window->documentPath()), before);
        return;
    }
    QCOMPARE(steps.undoText(), undoText);
    rig.action("miUndo")->trigger();
    QCOMPARE(readAll(rig.window->documentPath()), before);
    QCOMPARE(rig.items("ListAl"), albumsBefore);
    // After Undo the song list must show the document's songs for whichever album is current.
    QCOMPARE(rig.items("ListSg"), songsInFile(rig, rig.currentRow("ListAl")));
}

void TestPlaylistEditing::addLocalSongs() {
    ProjectRig rig;
    loadAlbums(rig, {{QStringLiteral("A"), {}}});
    // Two files are queued for the picker; the song titles come from the file base names and the
    // stored value keeps the name's letter case, as b.MP3 shows, with the contents copied into
    // radio/.
    rig.dialogs.expectFiles({rig.root.write(QStringLiteral("in/a.mp3"), "a"),
                             rig.root.write(QStringLiteral("in/b.MP3"), "b")});
    rig.window->findChild<QToolButton*>(QStringLiteral("songTntToolButton9"))->click();
    // The filter is given in the pipe-separated form checked here.
    QCOMPARE(rig.dialogs.fileDialogFilters().last(),
             QStringLiteral("MP3 Files (*.mp3)|*.mp3|All Files (*.*)|*.*"));
    QCOMPARE(songsInFile(rig, 0), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    QCOMPARE(rig.songFile(0, 1), QStringLiteral("radio/b.MP3"));
    QCOMPARE(readAll(rig.work(QStringLiteral("radio/b.MP3"))), QByteArray("b"));
    QCOMPARE(rig.selectedRows("ListSg"), QList<int>{1});
    QVERIFY(rig.window->isModified());
}

void TestPlaylistEditing::deleteSongs() {
    ProjectRig rig;
    loadAlbums(rig, {{QStringLiteral("A"),
                      {QStringLiteral("s0"), QStringLiteral("s1"), QStringLiteral("s2"),
                       QStringLiteral("s3"), QStringLiteral("s4")}}});
    // Two selected songs make the delete ask; rows 1 and 3 (s1, s3) go, leaving s0, s2, s4.
    rig.select("ListSg", {1, 3});
    rig.dialogs.expectMessage(Answer::Yes);
    rig.action("miSongDelete")->trigger();
    QCOMPARE(rig.dialogs.shownTexts(),
             QStringList{
                 QStringLiteral("This will delete multiple songs.\r\nAre you sure to proceed?")});
    QCOMPARE(songsInFile(rig, 0),
             (QStringList{QStringLiteral("s0"), QStringLiteral("s2"), QStringLiteral("s4")}));
    // The deleted song's music stays for an undo; the clean-up before saving removes it.
    QVERIFY(QFileInfo::exists(rig.work(QStringLiteral("radio/s1.mp3"))));
    // The song that followed the last deleted one is shown.
    QCOMPARE(rig.selectedRows("ListSg"), QList<int>{2});
    QCOMPARE(rig.window->findChild<QLineEdit*>(QStringLiteral("TntEdit1"))->text(),
             QStringLiteral("s4"));

    // One song goes without a question; deleting the last line shows the new last line.
    rig.dialogs.clearShown();
    // Deleting the single last line (s4) asks nothing and selects the new last line, row 1.
    rig.select("ListSg", {2});
    rig.action("miSongDelete")->trigger();
    QVERIFY(rig.dialogs.shown().isEmpty());
    QCOMPARE(rig.selectedRows("ListSg"), QList<int>{1});
}

void TestPlaylistEditing::songCommandsFollowTheList() {
    ProjectRig rig;
    loadAlbums(rig, {{QStringLiteral("A"), {QStringLiteral("only")}},
                     {QStringLiteral("B"), {QStringLiteral("b0"), QStringLiteral("b1")}}});
    // In an album with a single song both move commands are off, as actions and as tool buttons,
    // while delete stays on.
    rig.select("ListSg", {0});
    for (const char* name : {"miSongUp", "miSongDown"}) {
        QVERIFY2(!rig.action(name)->isEnabled(), name);
    }
    for (const char* name : {"songTntToolButton7", "songTntToolButton8"}) {
        QVERIFY2(!rig.window->findChild<QToolButton*>(QString::fromLatin1(name))->isEnabled(),
                 name);
    }
    QVERIFY(rig.action("miSongDelete")->isEnabled());

    rig.setCurrentRow("ListAl", 1);
    // b1 is the last row of B, so it may move up but not down; after the move the selection
    // follows it to row 0.
    rig.select("ListSg", {1});
    QVERIFY(rig.action("miSongUp")->isEnabled());
    QVERIFY(!rig.action("miSongDown")->isEnabled());
    rig.action("miSongUp")->trigger();
    QCOMPARE(songsInFile(rig, 1), (QStringList{QStringLiteral("b1"), QStringLiteral("b0")}));
    QCOMPARE(rig.selectedRows("ListSg"), QList<int>{0});

    // With every song selected the song settings panel turns off and the title editor is cleared.
    rig.action("miSongSelectAll")->trigger();
    QVERIFY(!rig.window->findChild<QGroupBox*>(QStringLiteral("panSongSettings"))->isEnabled());
    QVERIFY(rig.window->findChild<QLineEdit*>(QStringLiteral("TntEdit1"))->text().isEmpty());
    QVERIFY(!rig.action("miSongEdit")->isEnabled());
}

void TestPlaylistEditing::songEditorModesAndBrowse() {
    ProjectRig rig;
    loadAlbums(rig, {{QStringLiteral("A"), {QStringLiteral("local")}}});
    rig.action("miSongAddRemote")->trigger();
    auto* file = rig.window->findChild<QLineEdit*>(QStringLiteral("TntEdit3"));
    auto* local = rig.window->findChild<QRadioButton*>(QStringLiteral("rbMp3Local"));
    auto* remote = rig.window->findChild<QRadioButton*>(QStringLiteral("rbMp3Remote"));
    QCOMPARE(rig.songFile(0, 1), QStringLiteral("http://"));
    QVERIFY(remote->isChecked());
    QCOMPARE(file->text(), QStringLiteral("http://"));
    QVERIFY(file->isEnabled());

    // Switching to Local shows the (empty) local value and writes nothing yet.
    const QByteArray before = readAll(rig.window->documentPath());
    // Switching to Local blanks and disables the file field without writing to the document file.
    local->click();
    QCOMPARE(file->text(), QString());
    QVERIFY(!file->isEnabled());
    QCOMPARE(readAll(rig.window->documentPath()), before);

    // Browse copies the file in and commits its stored value.
    rig.dialogs.expectFile(rig.root.write(QStringLiteral("in/tune.mp3"), "tune"));
    rig.window->findChild<QPushButton*>(QStringLiteral("btnSongFile"))->click();
    // The file picker opens in the folder held by the settings field defmf, and the chosen file is
    // copied in and stored as radio/tune.mp3.
    QCOMPARE(rig.dialogs.fileDialogFolders().last(), rig.window->settings().defmf);
    QCOMPARE(rig.songFile(0, 1), QStringLiteral("radio/tune.mp3"));
    QCOMPARE(file->text(), QStringLiteral("radio/tune.mp3"));

    // Back to Remote: the address typed before is offered again.
    remote->click();
    QCOMPARE(file->text(), QStringLiteral("http://"));
}

// Web addresses open in Remote mode whatever their scheme's letter case, https included; any
// other value is the project's own file.
void TestPlaylistEditing::remoteAddressesOpenInRemoteMode_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("remote");
    QTest::newRow("https") << QStringLiteral("https://cdn.example.com/a.mp3") << true;
    QTest::newRow("HTTPS") << QStringLiteral("HTTPS://CDN.EXAMPLE.COM/A.MP3") << true;
    QTest::newRow("HTTP") << QStringLiteral("HTTP://example.com/b.mp3") << true;
    QTest::newRow("http") << QStringLiteral("http://example.com/c.mp3") << true;
    QTest::newRow("ftp") << QStringLiteral("ftp://example.com/d.mp3") << false;
    QTest::newRow("local") << QStringLiteral("radio/e.mp3") << false;
}
void TestPlaylistEditing::remoteAddressesOpenInRemoteMode() {
    QFETCH(QString, value);
    QFETCH(bool, remote);
    ProjectRig rig;
    loadAlbums(rig, {{QStringLiteral("A"), {QStringLiteral("first")}}});
    // The added song is row 1; the value typed over its file field is committed on Return and
    // stored exactly as typed.
    rig.action("miSongAddRemote")->trigger();
    auto* file = rig.window->findChild<QLineEdit*>(QStringLiteral("TntEdit3"));
    file->setFocus();
    file->selectAll();
    QTest::keyClicks(file, value);
    QTest::keyClick(file, Qt::Key_Return);
    QCOMPARE(rig.songFile(0, 1), value);
    // Shown again as after opening the project.
    rig.window->ShowAlbum(0);
    rig.setCurrentRow("ListSg", 1);
    QCOMPARE(rig.window->findChild<QRadioButton*>(QStringLiteral("rbMp3Remote"))->isChecked(),
             remote);
    QCOMPARE(file->text(), value);
    QCOMPARE(file->isEnabled(), remote);
}

// Return on an unchanged title writes nothing and leaves the project unmodified; only a changed
// title committed with Return reaches the document and the list.
void TestPlaylistEditing::titleEditCommitsOnReturn() {
    ProjectRig rig;
    loadAlbums(rig, {{QStringLiteral("A"), {QStringLiteral("old"), QStringLiteral("next")}}});
    rig.select("ListSg", {0});
    rig.setCurrentRow("ListSg", 0);
    auto* title = rig.window->findChild<QLineEdit*>(QStringLiteral("TntEdit1"));
    QCOMPARE(title->text(), QStringLiteral("old"));
    // The file's bytes are taken so a Return without changes can be shown to write nothing.
    const QByteArray before = readAll(rig.window->documentPath());
    title->setFocus();
    QTest::keyClick(title, Qt::Key_Return);
    QCOMPARE(readAll(rig.window->documentPath()), before);
    QVERIFY(!rig.window->isModified());

    title->selectAll();
    QTest::keyClicks(title, QStringLiteral("new"));
    QTest::keyClick(title, Qt::Key_Return);
    QCOMPARE(songsInFile(rig, 0), (QStringList{QStringLiteral("new"), QStringLiteral("next")}));
    QCOMPARE(rig.items("ListSg").first(), QStringLiteral("new"));
    QVERIFY(rig.window->isModified());
}

BREL_TEST_MAIN(TestPlaylistEditing)
#include "tst_PlaylistEditing.moc"
