/*
 * Checks the album operations on a player document saved in a scratch project: naming a new album,
 * appending, testing for children, deleting, moving and reordering. Each test writes a document
 * with Project, binds a PlayerDocument and a RecordingView to its path, runs one operation, then
 * reads the file back with describeAlbums or describeRootChildren to see what was saved.
 * Operations return Result or ResultOf, and the tests check ok(), message() and value() alongside
 * the file. The last two groups run the operations through runOperation against a truncated
 * document and against a document that cannot save, and require the document and the music files
 * to stay exactly as they were.
 */
#include <QtTest>

#include "../document/DocumentTestSupport.h"
#include "../document/RecordingView.h"
#include "PlaylistFixtures.h"
#include "TestMain.h"
#include "playlist/AlbumEditing.h"

using namespace PlaylistFixtures;

namespace {

// Albums A0..A4, album n holding song "sn" whose file is radio/sn.mp3.
QByteArray fiveAlbums() {
    QString stations;
    for (int n = 0; n < 5; ++n) {
        stations += album(s("A%1").arg(n), {s("s%1").arg(n)});
    }
    return playerDocument(stations);
}

// Builds the describeAlbums lines expected when the five albums stand in `order`, given as
// original positions. For example, {1, 0} gives "A1: s1" then "A0: s0". An unchanged document is
// {0, 1, 2, 3, 4}.
QStringList fiveAlbumsIn(const QList<int>& order) {
    QStringList lines;
    for (int n : order) {
        // A single arg fills both %1 placeholders with n, so the album name and its song's title
        // always share the number.
        lines.append(s("A%1: s%1").arg(n));
    }
    return lines;
}

// Listed in sorted order, so it compares directly with Project::files() without sorting again.
QStringList fiveMusicFiles() {
    return list({"work/radio/s0.mp3", "work/radio/s1.mp3", "work/radio/s2.mp3", "work/radio/s3.mp3",
                 "work/radio/s4.mp3"});
}

// Runs album operation `name` on five albums in a way that would change the document.
Result runOperation(const QString& name, PlayerDocument& document) {
    if (name == QLatin1String("append")) {
        return AppendAlbum(document, s("New Album1"));
    }
    if (name == QLatin1String("any has children")) {
        // status() turns the ResultOf<bool> into a plain Result so every branch has one return
        // type. This operation only reads, which is why failedSaveLeavesFileAsItWas has no row for
        // it.
        return AnyAlbumHasChildren(document, {0}).status();
    }
    if (name == QLatin1String("delete")) {
        return DeleteAlbums(document, {1, 3});
    }
    if (name == QLatin1String("move")) {
        return MoveAlbums(document, {1}, MoveDirection::Up).status();
    }
    // Any other name, "reorder" included, reverses all five albums.
    return ReorderAlbums(document, {4, 3, 2, 1, 0});
}

}  // namespace

class TestAlbumEditing : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The expected name is "New Album" followed by the lowest number from 1 that is not already
    // taken, so a gap like 1 and 3 yields 2. "new album2" does not take 2 because matching heeds
    // letter case. Near misses such as "New Album 1", "NewAlbum1" and a bare "New Album" take no
    // number.
    void newAlbumName_data() {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no albums") << QStringList() << s("New Album1");
        QTest::newRow("gap is filled") << list({"New Album1", "New Album3"}) << s("New Album2");
        QTest::newRow("letter case counts")
            << list({"New Album1", "new album2"}) << s("New Album2");
        QTest::newRow("no space before the number")
            << list({"New Album 1", "NewAlbum1", "New Album"}) << s("New Album1");
    }
    void newAlbumName() {
        QFETCH(QStringList, names);
        QFETCH(QString, expected);
        QCOMPARE(NextNewAlbumName(names), expected);
    }

    void appendAlbumGoesLast() {
        // The caption after album A shows the new station goes at the very end of the root, after
        // non-station entries, rather than right after the last station. The name with &, quotes
        // and < must read back exactly as given.
        Project project(playerDocument(album(s("A")) + s("<caption id=\"c_load\"/>")));
        RecordingView view;
        PlayerDocument document(view);
        document.setDocumentPath(project.documentPath);

        const Result result = AppendAlbum(document, s("Rock & \"Roll\" <1>"));
        QVERIFY2(result.ok(), qPrintable(result.message()));
        QCOMPARE(describeRootChildren(project.documentPath),
                 list({"config id=show_song_url value=no enable=no", "station name=A",
                       "caption id=c_load", "station name=Rock & \"Roll\" <1>"}));
    }

    void anyAlbumHasChildren_data() {
        QTest::addColumn<QString>("stations");
        QTest::addColumn<QList<int>>("positions");
        QTest::addColumn<bool>("expected");
        // Three albums where only F1, at position 1, holds a song.
        const QString mixed = album(s("E0")) + album(s("F1"), {s("x")}) + album(s("E2"));
        QTest::newRow("only empty albums") << mixed << QList<int>{0, 2} << false;
        QTest::newRow("one with a song") << mixed << QList<int>{2, 1} << true;
        // -1 and 7, which is past the three albums, are skipped rather than failing, so only E0 is
        // tested.
        QTest::newRow("deselected and stale entries ignored")
            << mixed << QList<int>{-1, 0, 7} << false;
        QTest::newRow("nothing selected") << mixed << QList<int>{} << false;
        // A comment counts as a child, so the test is about any child node, not only songs.
        QTest::newRow("a comment is a child")
            << s("<station name=\"C\"><!-- note --></station>") << QList<int>{0} << true;
    }
    void anyAlbumHasChildren() {
        QFETCH(QString, stations);
        QFETCH(QList<int>, positions);
        QFETCH(bool, expected);
        Project project(playerDocument(stations));
        RecordingView view;
        PlayerDocument document(view);
        document.setDocumentPath(project.documentPath);

        // value() is only compared after ok() holds, since a failed read gives no answer.
        const ResultOf<bool> result = AnyAlbumHasChildren(document, positions);
        QVERIFY2(result.ok(), qPrintable(result.message()));
        QCOMPARE(result.value(), expected);
    }

    void deleteAlbums_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QList<int>>("positions");
        QTest::addColumn<QStringList>("albums");
        QTest::newRow("1 and 3 of five")
            << fiveAlbums() << fiveMusicFiles() << QList<int>{1, 3} << fiveAlbumsIn({0, 2, 4});
        // Positions may come unsorted, repeated, as -1 or past the end. {3, -1, 1, 3, 5} deletes
        // exactly albums 1 and 3.
        QTest::newRow("any order, deselected, repeated and stale entries")
            << fiveAlbums() << fiveMusicFiles() << QList<int>{3, -1, 1, 3, 5}
            << fiveAlbumsIn({0, 2, 4});
        QTest::newRow("nothing selected")
            << fiveAlbums() << fiveMusicFiles() << QList<int>{-1} << fiveAlbumsIn({0, 1, 2, 3, 4});
        // This row and the ones after it vary how songs name their files: other letter case,
        // remote URLs, a backslash path that a surviving album still names, a missing file, the
        // movie and a path outside the working folder. In every row the listed files must survive
        // the deletion.
        QTest::newRow("an album with music and a picture")
            << playerDocument(s("<station name=\"A\"><song><title>t</title>"
                                "<file>RADIO/Track.mp3</file><artistpic>images/p.JPG</artistpic>"
                                "</song></station>") +
                              album(s("B")))
            << list({"work/radio/track.mp3", "work/Images/p.JPG", "work/Images/other.jpg"})
            << QList<int>{0} << list({"B:"});
        QTest::newRow("remote songs")
            << playerDocument(s("<station name=\"A\"><song><title>t</title>"
                                "<file>http://example.com/radio/a.mp3</file>"
                                "<artistpic>HTTPS://example.com/images/p.jpg</artistpic></song>"
                                "<song><title>u</title><file>ftp://example.com/radio/b.mp3</file>"
                                "</song></station>"))
            << list({"work/radio/a.mp3", "work/images/p.jpg", "work/radio/b.mp3"}) << QList<int>{0}
            << QStringList();
        QTest::newRow("file still named by another album")
            << playerDocument(album(s("A"), {s("a"), s("b")}) +
                              s("<station name=\"B\"><song><title>c</title>"
                                "<file>Radio\\A.MP3</file></song></station>"))
            << list({"work/radio/a.mp3", "work/radio/b.mp3"}) << QList<int>{0} << list({"B: c"});
        QTest::newRow("missing file and files outside the media folders")
            << playerDocument(s("<station name=\"A\"><song><title>t</title>"
                                "<file>radio/gone.mp3</file><artistpic>mp3player.swf</artistpic>"
                                "</song><song><title>u</title><file>../outside.mp3</file></song>"
                                "</station>"))
            << list({"work/mp3player.swf", "outside.mp3"}) << QList<int>{0} << QStringList();
    }
    void deleteAlbums() {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, files);
        QFETCH(QList<int>, positions);
        QFETCH(QStringList, albums);
        Project project(content, files);
        RecordingView view;
        PlayerDocument document(view);
        document.setDocumentPath(project.documentPath);

        const Result result = DeleteAlbums(document, positions);
        QVERIFY2(result.ok(), qPrintable(result.message()));
        QCOMPARE(describeAlbums(project.documentPath), albums);
        // Every file stays for an undo; the clean-up before saving removes what nothing names.
        QCOMPARE(project.files(), sorted(files));
    }

    // newPositions is the selection after the move, kept in the order it was given, and -1 stays
    // -1. For example, moving {3, 1, -1} up sends A3 to 2 and A1 to 0, giving {2, 0, -1}. If the
    // first selected album is already at the top, up moves none of the selection, and the same
    // holds for down at the bottom.
    void moveAlbums_data() {
        QTest::addColumn<int>("direction");
        QTest::addColumn<QList<int>>("positions");
        QTest::addColumn<QList<int>>("order");
        QTest::addColumn<QList<int>>("newPositions");
        // The direction travels through the data table as an int, so the column needs no
        // registered enum type. moveAlbums casts it back with MoveDirection(direction).
        const int up = int(MoveDirection::Up);
        const int down = int(MoveDirection::Down);
        QTest::newRow("up with the first selected moves nothing")
            << up << QList<int>{0, 2} << QList<int>{0, 1, 2, 3, 4} << QList<int>{0, 2};
        QTest::newRow("up keeps the gaps")
            << up << QList<int>{1, 3} << QList<int>{1, 0, 3, 2, 4} << QList<int>{0, 2};
        QTest::newRow("up, record in descending order")
            << up << QList<int>{3, 1, -1} << QList<int>{1, 0, 3, 2, 4} << QList<int>{2, 0, -1};
        // A1 sits above the block {2, 3}, so it drops below both albums, giving order 0, 2, 3, 1,
        // 4 and new positions {1, 2}.
        QTest::newRow("up moves a block as one")
            << up << QList<int>{2, 3} << QList<int>{0, 2, 3, 1, 4} << QList<int>{1, 2};
        QTest::newRow("down with the last selected moves nothing")
            << down << QList<int>{4, 2} << QList<int>{0, 1, 2, 3, 4} << QList<int>{4, 2};
        QTest::newRow("down keeps the gaps")
            << down << QList<int>{1, 3} << QList<int>{0, 2, 1, 4, 3} << QList<int>{2, 4};
        QTest::newRow("down moves a block as one")
            << down << QList<int>{1, 2} << QList<int>{0, 3, 1, 2, 4} << QList<int>{2, 3};
        QTest::newRow("nothing selected")
            << down << QList<int>{-1} << QList<int>{0, 1, 2, 3, 4} << QList<int>{-1};
    }
    void moveAlbums() {
        QFETCH(int, direction);
        QFETCH(QList<int>, positions);
        QFETCH(QList<int>, order);
        QFETCH(QList<int>, newPositions);
        Project project(fiveAlbums());
        RecordingView view;
        PlayerDocument document(view);
        document.setDocumentPath(project.documentPath);

        const ResultOf<QList<int>> result =
            MoveAlbums(document, positions, MoveDirection(direction));
        QVERIFY2(result.ok(), qPrintable(result.message()));
        QCOMPARE(describeAlbums(project.documentPath), fiveAlbumsIn(order));
        QCOMPARE(result.value(), newPositions);
    }

    void moveWithOneAlbumMovesNothing() {
        const QByteArray content = playerDocument(album(s("Only"), {s("x")}));
        Project project(content);
        RecordingView view;
        PlayerDocument document(view);
        document.setDocumentPath(project.documentPath);
        // With a single album both directions report {0}, and the final byte comparison shows the
        // file is unchanged.
        for (MoveDirection direction : {MoveDirection::Up, MoveDirection::Down}) {
            const ResultOf<QList<int>> result = MoveAlbums(document, {0}, direction);
            QVERIFY(result.ok());
            QCOMPARE(result.value(), QList<int>{0});
        }
        QCOMPARE(readAll(project.documentPath), content);
    }

    // `order` lists original positions in their new order. It must be a permutation of 0..4: short
    // lists, repeats and out-of-range entries are rejected with a message and leave the file
    // untouched.
    void reorderAlbums_data() {
        QTest::addColumn<QList<int>>("order");
        QTest::addColumn<bool>("valid");
        QTest::newRow("1 and 2 dragged below 4") << QList<int>{0, 3, 4, 1, 2} << true;
        QTest::newRow("reversed") << QList<int>{4, 3, 2, 1, 0} << true;
        QTest::newRow("too short") << QList<int>{0, 1, 2, 3} << false;
        QTest::newRow("repeated entry") << QList<int>{0, 1, 1, 3, 4} << false;
        QTest::newRow("entry out of range") << QList<int>{0, 1, 2, 3, 5} << false;
    }
    void reorderAlbums() {
        QFETCH(QList<int>, order);
        QFETCH(bool, valid);
        const QByteArray content = fiveAlbums();
        Project project(content);
        RecordingView view;
        PlayerDocument document(view);
        document.setDocumentPath(project.documentPath);

        const Result result = ReorderAlbums(document, order);
        QCOMPARE(result.ok(), valid);
        if (valid) {
            QCOMPARE(describeAlbums(project.documentPath), fiveAlbumsIn(order));
        } else {
            QVERIFY(!result.message().isEmpty());
            QCOMPARE(readAll(project.documentPath), content);
        }
    }

    // Other entries among the albums keep their places in the root.
    void reorderKeepsOtherEntriesInPlace() {
        // The button sits between A and B. After {2, 0, 1} the stations fill the station slots in
        // their new order, so C takes A's place and the button stays second.
        Project project(playerDocument(album(s("A")) + s("<button id=\"1\"/>") + album(s("B")) +
                                       album(s("C"))));
        RecordingView view;
        PlayerDocument document(view);
        document.setDocumentPath(project.documentPath);

        QVERIFY(ReorderAlbums(document, {2, 0, 1}).ok());
        QCOMPARE(describeRootChildren(project.documentPath),
                 list({"config id=show_song_url value=no enable=no", "station name=C",
                       "button id=1", "station name=A", "station name=B"}));
    }

    void unreadableDocumentChangesNothing_data() {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("message");
        // Delete and the read-only check report a failed read, while the other operations report a
        // failed open.
        QTest::newRow("append") << s("append") << s("Unable to open XML file");
        QTest::newRow("any has children") << s("any has children") << s("Unable to read XML file");
        QTest::newRow("delete") << s("delete") << s("Unable to read XML file");
        QTest::newRow("move") << s("move") << s("Unable to open XML file");
        QTest::newRow("reorder") << s("reorder") << s("Unable to open XML file");
    }
    void unreadableDocumentChangesNothing() {
        QFETCH(QString, operation);
        QFETCH(QString, message);
        // Cut off in the middle of the albums.
        const QByteArray broken = fiveAlbums().left(300);
        Project project(broken, fiveMusicFiles());
        RecordingView view;
        PlayerDocument document(view);
        document.setDocumentPath(project.documentPath);

        const Result result = runOperation(operation, document);
        QCOMPARE(result.message(), message);
        QCOMPARE(readAll(project.documentPath), broken);
        // fiveMusicFiles is already sorted, so the files compare without sorting, and none of them
        // may be deleted.
        QCOMPARE(project.files(), fiveMusicFiles());
    }

    void failedSaveLeavesFileAsItWas_data() {
        QTest::addColumn<QString>("operation");
        QTest::newRow("append") << s("append");
        QTest::newRow("delete") << s("delete");
        QTest::newRow("move") << s("move");
        QTest::newRow("reorder") << s("reorder");
    }
    void failedSaveLeavesFileAsItWas() {
        QFETCH(QString, operation);
        const QByteArray content = fiveAlbums();
        Project project(content, fiveMusicFiles());
        RecordingView view;
        // The document is built with refuseToWrite, and every operation that changes the document
        // is expected to fail when it saves.
        PlayerDocument document(view, refuseToWrite);
        document.setDocumentPath(project.documentPath);

        const Result result = runOperation(operation, document);
        QCOMPARE(result.message(), s("Error in saving XML file"));
        QCOMPARE(readAll(project.documentPath), content);
        // The songs of albums that were not deleted keep their files.
        QCOMPARE(project.files(), fiveMusicFiles());
    }
};

// The GUI-less main is enough here because these tests use no widgets.
BREL_TEST_GUILESS_MAIN(TestAlbumEditing)
#include "tst_AlbumEditing.moc"
