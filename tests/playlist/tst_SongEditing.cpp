/*
 * Qt Test cases for the edits made to songs of one album: deleting, moving up or down, reordering
 * by a full new order and moving songs to another album. Each test writes a project through the
 * Project fixture, opens it with a PlayerDocument and a RecordingView, runs one operation and
 * reads the saved file back with describeAlbums, which gives each album as a "Name: titles"
 * string. The shared threeAlbums layout puts the edited album A at position 1, so moves can reach
 * an album on either side. Further tests run each operation on a broken document and on a document
 * that refuses to save, checking that the file and every media file stay as they were.
 */
#include <QtTest>

#include "../document/DocumentTestSupport.h"
#include "../document/RecordingView.h"
#include "PlaylistFixtures.h"
#include "TestMain.h"
#include "playlist/SongEditing.h"

using namespace PlaylistFixtures;

namespace {

// Turns positions such as {0, 2} into the titles s0 and s2 that threeAlbums gives album A's songs.
QStringList titles(const QList<int>& numbers) {
    QStringList result;
    for (int n : numbers) {
        result.append(s("s%1").arg(n));
    }
    return result;
}

// Albums "X: x0", "A: s0 s1 s2 s3 s4", "C: c0"; every song's file is radio/<title>.mp3.
QByteArray threeAlbums() {
    return playerDocument(album(s("X"), {s("x0")}) + album(s("A"), titles({0, 1, 2, 3, 4})) +
                          album(s("C"), {s("c0")}));
}

// The albums of threeAlbums() with album A holding the songs `order` (old positions).
QStringList albumAIn(const QList<int>& order) {
    // Used for expected results: X and C unchanged and A listing its songs by old position, e.g.
    // {1, 0, 3, 2, 4} after moving songs 1 and 3 up.
    return {s("X: x0"), s("A: ") + titles(order).join(QLatin1Char(' ')), s("C: c0")};
}

// Paths are relative to the scratch root, under work/radio, as the tests compare them with
// project.files().
QStringList musicFiles(const QStringList& names) {
    QStringList result;
    for (const QString& name : names) {
        result.append(s("work/radio/") + name + s(".mp3"));
    }
    return result;
}

// Listed in alphabetical order, so it can be compared directly with project.files().
QStringList allMusicFiles() {
    return musicFiles({s("c0"), s("s0"), s("s1"), s("s2"), s("s3"), s("s4"), s("x0")});
}

// Runs song operation `name` on album A of threeAlbums() in a way that would change it.
Result runOperation(const QString& name, PlayerDocument& document) {
    // Each branch would change album A of a readable document: delete removes songs 1 and 3, move
    // pushes song 2 down, reorder reverses all five and the last moves song 0 to album C.
    if (name == QLatin1String("delete")) {
        return DeleteSongs(document, 1, {1, 3});
    }
    if (name == QLatin1String("move")) {
        // MoveSongs and MoveSongsToAlbum return a value beside their status, so only the status is
        // kept to give every branch the same Result type.
        return MoveSongs(document, 1, {2}, MoveDirection::Down).status();
    }
    if (name == QLatin1String("reorder")) {
        return ReorderSongs(document, 1, {4, 3, 2, 1, 0});
    }
    return MoveSongsToAlbum(document, 1, {0}, 2).status();
}

}  // namespace

class TestSongEditing : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each row gives a path and the title LocalSongTitle must derive: the file name without its
    // folders and without its extension.
    void localSongTitle_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");
        QTest::newRow("drive and folder") << s("C:/x/Intro.mp3") << s("Intro");
        // Each occurrence of the extension is removed, so the doubled .mp3 leaves only a.
        QTest::newRow("every occurrence of the extension") << s("/m/a.mp3.mp3") << s("a");
        QTest::newRow("extension in capitals") << s("/m/b.MP3") << s("b");
        // The text after the last dot is taken as the extension and removed only in that exact
        // case: here it is .MP3, so the inner .mp3 stays.
        QTest::newRow("other case stays") << s("/m/c.mp3.MP3") << s("c.mp3");
        QTest::newRow("only the last dot starts it") << s("/m/My.Song.mp3") << s("My.Song");
        // A dot in a folder name is not an extension, so readme keeps its whole name.
        QTest::newRow("dot in a folder only") << s("/m.v/readme") << s("readme");
    }
    void localSongTitle() {
        QFETCH(QString, path);
        QFETCH(QString, expected);
        QCOMPARE(LocalSongTitle(path), expected);
    }

    // Every row deletes from album 1 at the given positions and lists the albums expected
    // afterwards.
    void deleteSongs_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QList<int>>("songs");
        QTest::addColumn<QStringList>("albums");
        QTest::newRow("1 and 3 of five")
            << threeAlbums() << QList<int>{1, 3} << albumAIn({0, 2, 4});
        // Positions are taken once each in any order, while -1 and a position past the last song
        // are ignored, so this equals deleting 1 and 3.
        QTest::newRow("any order, deselected, repeated and stale entries")
            << threeAlbums() << QList<int>{3, -1, 1, 1, 5} << albumAIn({0, 2, 4});
        // Only -1 is given, so nothing is deleted and the call still succeeds.
        QTest::newRow("nothing selected")
            << threeAlbums() << QList<int>{-1} << albumAIn({0, 1, 2, 3, 4});
        // The song's fields hold web addresses whose paths end like the local music files;
        // deleting the song must leave those files in place.
        QTest::newRow("remote songs")
            << playerDocument(s("<station name=\"X\"/><station name=\"A\"><song><title>r</title>"
                                "<file>http://example.com/radio/s0.mp3</file>"
                                "<artistpic>Https://example.com/radio/s1.mp3</artistpic>"
                                "</song></station>"))
            << QList<int>{0} << list({"X:", "A:"});
        // Album X's song names radio/s1.mp3 with backslashes and other letter case; deleting s1
        // from A still leaves that file.
        QTest::newRow("file named by a song of another album")
            << playerDocument(s("<station name=\"X\"><song><title>x0</title>"
                                "<artistpic>RADIO\\S1.Mp3</artistpic></song></station>") +
                              album(s("A"), titles({0, 1})))
            << QList<int>{1} << list({"X: x0", "A: s0"});
        // s0 is made to use radio/s1.mp3, the same file as the deleted s1, so that file is still
        // named by a remaining song.
        QTest::newRow("file named by a remaining song of the album")
            << playerDocument(album(s("X")) + album(s("A"), titles({0, 1})) +
                              s("<station name=\"B\"/>"))
                   .replace("<title>s0</title><file>radio/s0.mp3",
                            "<title>s0</title><file>radio/s1.mp3")
            << QList<int>{1} << list({"X:", "A: s0", "B:"});
        // Both songs using radio/s1.mp3 are deleted, and the file still stays.
        QTest::newRow("file shared only by deleted songs")
            << playerDocument(album(s("X")) + album(s("A"), titles({0, 1})))
                   .replace("<title>s0</title><file>radio/s0.mp3",
                            "<title>s0</title><file>radio/s1.mp3")
            << QList<int>{0, 1} << list({"X:", "A:"});
        // Comments inside the album are not counted, so position 1 is the song s1 and the songs s0
        // and s2 remain.
        QTest::newRow("positions count elements only")
            << playerDocument(album(s("X")) +
                              s("<station name=\"A\"><!-- first -->%1<!-- between -->%2%3"
                                "</station>")
                                  .arg(song(s("s0")), song(s("s1")), song(s("s2"))))
            << QList<int>{1} << list({"X:", "A: s0 s2"});
    }
    void deleteSongs() {
        QFETCH(QByteArray, content);
        QFETCH(QList<int>, songs);
        QFETCH(QStringList, albums);
        // Project writes the document together with every music file, so any file a deletion
        // removed would show in the listing.
        Project project(content, allMusicFiles());
        RecordingView view;
        PlayerDocument document(view);
        document.setDocumentPath(project.documentPath);

        const Result result = DeleteSongs(document, 1, songs);
        QVERIFY2(result.ok(), qPrintable(result.message()));
        QCOMPARE(describeAlbums(project.documentPath), albums);
        // Every file stays for an undo; the clean-up before saving removes what nothing names.
        QCOMPARE(project.files(), sorted(allMusicFiles()));
    }

    // A project file may hold any value in a song's fields: none of these may delete anything
    // outside the working folder's media folders.
    void hostileStoredPathsDeleteNothingOutside_data() {
        // Each row is a value put into both the file and the artistpic field of the only song;
        // deleting that song must remove no file and no link.
        QTest::addColumn<QString>("value");
        QTest::newRow("parent folder") << s("../outside.mp3");
        QTest::newRow("parent folder behind radio") << s("radio/../../outside.mp3");
        QTest::newRow("backslashes") << s("radio\\..\\..\\outside.mp3");
        // The <scratch> marker is replaced by the scratch root in the test, giving an absolute
        // path.
        QTest::newRow("absolute path outside") << s("<scratch>outside.mp3");
        QTest::newRow("absolute path inside") << s("<scratch>work/radio/keep.mp3");
        QTest::newRow("system file") << s("/etc/x");
        QTest::newRow("empty part") << s("radio//keep.mp3");
        // link.mp3 and folderlink are symbolic links the test makes to outside.mp3 and to the
        // outdir folder.
        QTest::newRow("link to a file outside") << s("radio/link.mp3");
        QTest::newRow("link to a folder outside") << s("radio/folderlink/victim.mp3");
        // A file in the working folder itself rather than in its radio folder.
        QTest::newRow("the player movie") << s("mp3player.swf");
        QTest::newRow("a folder") << s("radio/sub");
    }
    // The project holds files outside work, a file in work and files in work/radio and its
    // subfolder; the document is then rewritten so its one song carries the row's value.
    void hostileStoredPathsDeleteNothingOutside() {
        QFETCH(QString, value);
        Project project(playerDocument(album(s("A"))),
                        list({"outside.mp3", "outdir/victim.mp3", "work/mp3player.swf",
                              "work/radio/keep.mp3", "work/radio/sub/inner.mp3"}));
        // The links are made before the listing is taken, so they belong to what must survive.
        QVERIFY(project.link(project.dir.path() + s("outside.mp3"), s("work/radio/link.mp3")));
        QVERIFY(project.link(project.dir.path() + s("outdir"), s("work/radio/folderlink")));
        const QStringList before = project.files();
        // The row's value is copied first because QString::replace changes the string it is called
        // on.
        const QString stored = QString(value).replace(s("<scratch>"), project.dir.path());
        project.dir.write(s("work/mp3player.xml"),
                          playerDocument(s("<station name=\"A\"><song><title>t</title>"
                                           "<file>%1</file><artistpic>%1</artistpic></song>"
                                           "</station>")
                                             .arg(stored)));
        RecordingView view;
        PlayerDocument player(view);
        player.setDocumentPath(project.documentPath);

        QVERIFY(DeleteSongs(player, 0, {0}).ok());
        QCOMPARE(describeAlbums(project.documentPath), list({"A:"}));
        QCOMPARE(project.files(), before);
        // The folder link must still exist as a symbolic link after the delete.
        QVERIFY(QFileInfo(project.dir.path() + s("work/radio/folderlink")).isSymLink());
    }

    // Columns: album position, direction, selected songs, album A's resulting order by old
    // position, and the new positions MoveSongs returns for the selection.
    void moveSongs_data() {
        QTest::addColumn<int>("album");
        QTest::addColumn<int>("direction");
        QTest::addColumn<QList<int>>("songs");
        QTest::addColumn<QList<int>>("order");
        QTest::addColumn<QList<int>>("newPositions");
        const int up = int(MoveDirection::Up);
        const int down = int(MoveDirection::Down);
        // The first song is selected, so the whole selection is blocked and the positions come
        // back unchanged.
        QTest::newRow("up with the first selected moves nothing")
            << 1 << up << QList<int>{0, 2} << QList<int>{0, 1, 2, 3, 4} << QList<int>{0, 2};
        // Songs 1 and 3 each swap with the song above, giving 1 0 3 2 4, and now sit at 0 and 2.
        QTest::newRow("up keeps the gaps")
            << 1 << up << QList<int>{1, 3} << QList<int>{1, 0, 3, 2, 4} << QList<int>{0, 2};
        QTest::newRow("down with the last selected moves nothing")
            << 1 << down << QList<int>{4, 2} << QList<int>{0, 1, 2, 3, 4} << QList<int>{4, 2};
        // 3 swaps with 4 and 1 with 2; each entry is mapped to its new place in the order given,
        // and -1 is passed through as it is.
        QTest::newRow("down keeps the gaps, record descending")
            << 1 << down << QList<int>{3, 1, -1} << QList<int>{0, 2, 1, 4, 3}
            << QList<int>{4, 2, -1};
        // Album 7 does not exist: the call succeeds, nothing changes and the selection comes back
        // as given.
        QTest::newRow("album that does not exist")
            << 7 << down << QList<int>{0} << QList<int>{0, 1, 2, 3, 4} << QList<int>{0};
    }
    void moveSongs() {
        QFETCH(int, album);
        QFETCH(int, direction);
        QFETCH(QList<int>, songs);
        QFETCH(QList<int>, order);
        QFETCH(QList<int>, newPositions);
        Project project(threeAlbums());
        RecordingView view;
        PlayerDocument document(view);
        document.setDocumentPath(project.documentPath);

        const ResultOf<QList<int>> result =
            MoveSongs(document, album, songs, MoveDirection(direction));
        QVERIFY2(result.ok(), qPrintable(result.message()));
        QCOMPARE(describeAlbums(project.documentPath), albumAIn(order));
        QCOMPARE(result.value(), newPositions);
    }

    // order lists old positions in their new order; it must hold every position of album A exactly
    // once, or the call fails and the file keeps its bytes.
    void reorderSongs_data() {
        QTest::addColumn<int>("album");
        QTest::addColumn<QList<int>>("order");
        QTest::addColumn<bool>("valid");
        // Songs 1 and 2 move below song 4.
        QTest::newRow("1 and 2 dragged below 4") << 1 << QList<int>{0, 3, 4, 1, 2} << true;
        // One entry for a five-song album is rejected.
        QTest::newRow("order of another album") << 1 << QList<int>{0} << false;
        // Position 1 twice, with 2 missing, is rejected.
        QTest::newRow("repeated entry") << 1 << QList<int>{0, 1, 1, 3, 4} << false;
        QTest::newRow("album that does not exist") << 5 << QList<int>{0} << false;
    }
    // On failure there must be a message and the file must keep its original bytes.
    void reorderSongs() {
        QFETCH(int, album);
        QFETCH(QList<int>, order);
        QFETCH(bool, valid);
        const QByteArray content = threeAlbums();
        Project project(content);
        RecordingView view;
        PlayerDocument document(view);
        document.setDocumentPath(project.documentPath);

        const Result result = ReorderSongs(document, album, order);
        QCOMPARE(result.ok(), valid);
        if (valid) {
            QCOMPARE(describeAlbums(project.documentPath), albumAIn(order));
        } else {
            QVERIFY(!result.message().isEmpty());
            QCOMPARE(readAll(project.documentPath), content);
        }
    }

    // moved is the count MoveSongsToAlbum returns; when it is 0 the file must also keep its bytes.
    void moveSongsToAlbum_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<QList<int>>("songs");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("moved");
        QTest::addColumn<QStringList>("albums");
        const QStringList unchanged = albumAIn({0, 1, 2, 3, 4});
        // -1 is dropped and the songs go to the end of album C in their album order, s1 before s3,
        // whatever order they were selected in.
        QTest::newRow("two songs onto the third album, in order")
            << 1 << QList<int>{3, -1, 1} << 2 << 2 << list({"X: x0", "A: s0 s2 s4", "C: c0 s1 s3"});
        // The repeated 4 counts once, so two songs move to the end of album X.
        QTest::newRow("onto the first album")
            << 1 << QList<int>{0, 4, 4} << 0 << 2 << list({"X: x0 s0 s4", "A: s1 s2 s3", "C: c0"});
        // Moving to the album the songs are already in changes nothing and returns 0.
        QTest::newRow("onto the same album") << 1 << QList<int>{1, 3} << 1 << 0 << unchanged;
        QTest::newRow("onto an album that does not exist")
            << 1 << QList<int>{1} << 3 << 0 << unchanged;
        QTest::newRow("from an album that does not exist")
            << 4 << QList<int>{0} << 0 << 0 << unchanged;
        // Neither -1 nor 5 names one of five songs, so nothing moves.
        QTest::newRow("stale positions") << 1 << QList<int>{-1, 5} << 0 << 0 << unchanged;
    }
    void moveSongsToAlbum() {
        QFETCH(int, from);
        QFETCH(QList<int>, songs);
        QFETCH(int, to);
        QFETCH(int, moved);
        QFETCH(QStringList, albums);
        const QByteArray content = threeAlbums();
        // Music files are written too, to check that moving songs between albums leaves each one
        // in place.
        Project project(content, allMusicFiles());
        RecordingView view;
        PlayerDocument document(view);
        document.setDocumentPath(project.documentPath);

        const ResultOf<int> result = MoveSongsToAlbum(document, from, songs, to);
        QVERIFY2(result.ok(), qPrintable(result.message()));
        QCOMPARE(result.value(), moved);
        QCOMPARE(describeAlbums(project.documentPath), albums);
        if (moved == 0) {
            QCOMPARE(readAll(project.documentPath), content);
        }
        QCOMPARE(project.files(), allMusicFiles());
    }

    // For the same broken document, delete reports the read message and the other three report the
    // open message.
    void unreadableDocumentChangesNothing_data() {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("message");
        QTest::newRow("delete") << s("delete") << s("Unable to read XML file");
        QTest::newRow("move") << s("move") << s("Unable to open XML file");
        QTest::newRow("reorder") << s("reorder") << s("Unable to open XML file");
        QTest::newRow("move to album") << s("move to album") << s("Unable to open XML file");
    }
    void unreadableDocumentChangesNothing() {
        QFETCH(QString, operation);
        QFETCH(QString, message);
        // Renaming the closing tag makes the XML ill-formed while every album and song stays in
        // the text.
        const QByteArray broken = threeAlbums().replace("</musicplayer>", "</musicplay>");
        Project project(broken, allMusicFiles());
        RecordingView view;
        PlayerDocument document(view);
        document.setDocumentPath(project.documentPath);

        const Result result = runOperation(operation, document);
        QCOMPARE(result.message(), message);
        QCOMPARE(readAll(project.documentPath), broken);
        QCOMPARE(project.files(), allMusicFiles());
    }

    void failedSaveLeavesFileAsItWas_data() {
        QTest::addColumn<QString>("operation");
        QTest::newRow("delete") << s("delete");
        QTest::newRow("move") << s("move");
        QTest::newRow("reorder") << s("reorder");
        QTest::newRow("move to album") << s("move to album");
    }
    // refuseToWrite makes saving fail, as the expected message shows; each operation must then
    // leave the file's bytes and every media file as they were.
    void failedSaveLeavesFileAsItWas() {
        QFETCH(QString, operation);
        const QByteArray content = threeAlbums();
        Project project(content, allMusicFiles());
        RecordingView view;
        PlayerDocument document(view, refuseToWrite);
        document.setDocumentPath(project.documentPath);

        const Result result = runOperation(operation, document);
        QCOMPARE(result.message(), s("Error in saving XML file"));
        QCOMPARE(readAll(project.documentPath), content);
        // Songs that stay in the file keep their files.
        QCOMPARE(project.files(), allMusicFiles());
    }
};

BREL_TEST_GUILESS_MAIN(TestSongEditing)
#include "tst_SongEditing.moc"
