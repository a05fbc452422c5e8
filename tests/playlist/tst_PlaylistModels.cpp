/*
 * Checks that the album list and song list models built on a PlayerDocument report each playlist
 * edit with matching row signals, then show what the document holds. Each test writes a Project
 * from fixture XML and points a PlayerDocument, given a RecordingView, at its file. It then builds
 * the models on that document, and most tests attach QAbstractItemModelTester to catch
 * inconsistent signals. RowSignals turns each row signal into short text so whole sequences
 * compare as string lists. The data-driven tests pass each edit as an Edit function that returns
 * whether the document accepted it. The last test drives a drag through moveRows and
 * applyMovedRows and counts document saves through contentChanged.
 */
#include <QtTest>

#include <QAbstractItemModelTester>

#include <functional>

#include "../document/DocumentTestSupport.h"
#include "../document/RecordingView.h"
#include "PlaylistFixtures.h"
#include "TestMain.h"
#include "document/PlayerDocument.h"
#include "playlist/PlaylistModels.h"

using namespace PlaylistFixtures;

// The album and song list models follow each playlist edit with the row signals a view needs
// to keep its selection: inserted, removed, moved, changed; a full reset only on a load.
namespace {

using Edit = std::function<bool(PlayerDocument&)>;

// Every row signal of `model`, in order, as text: "+1..2", "-0..0", "move 3->1", "changed 2",
// "reset".
class RowSignals {
public:
    // The model is the context object of each connection, so logging stops when the model is
    // destroyed. For a move, only the first moved row and the destination row are logged, so a
    // block move is one entry. For dataChanged, only the top row is logged.
    explicit RowSignals(QAbstractItemModel& model) {
        QObject::connect(&model, &QAbstractItemModel::rowsInserted, &model,
                         [this](const QModelIndex&, int first, int last) {
                             log << s("+%1..%2").arg(first).arg(last);
                         });
        QObject::connect(&model, &QAbstractItemModel::rowsRemoved, &model,
                         [this](const QModelIndex&, int first, int last) {
                             log << s("-%1..%2").arg(first).arg(last);
                         });
        QObject::connect(&model, &QAbstractItemModel::rowsMoved, &model,
                         [this](const QModelIndex&, int first, int, const QModelIndex&, int to) {
                             log << s("move %1->%2").arg(first).arg(to);
                         });
        QObject::connect(&model, &QAbstractItemModel::dataChanged, &model,
                         [this](const QModelIndex& top, const QModelIndex&) {
                             log << s("changed %1").arg(top.row());
                         });
        QObject::connect(&model, &QAbstractItemModel::modelReset, &model,
                         [this] { log << s("reset"); });
    }
    // Filled in signal order and compared whole, so an extra or missing signal fails just as a
    // wrong row does.
    QStringList log;
};

// Reads the display text of column 0 for each top-level row, which is what a view of the list
// would show.
QStringList lines(const QAbstractItemModel& model) {
    QStringList result;
    for (int row = 0; row < model.rowCount(); ++row) {
        result << model.index(row, 0).data().toString();
    }
    return result;
}

// Albums A (s0 s1 s2 s3), B (t0), C, D.
SongFields titled(const QString& title) {
    SongFields song;
    song.title = title;
    return song;
}

// C and D have no songs, which makes them the two albums removeChildlessAlbums takes out, as rows
// 2..3 in one run.
QByteArray fourAlbums() {
    return playerDocument(album(s("A"), {s("s0"), s("s1"), s("s2"), s("s3")}) +
                          album(s("B"), {s("t0")}) + album(s("C")) + album(s("D")));
}

}  // namespace

// Lets a std::function be stored in a QTest data column and read back with QFETCH.
Q_DECLARE_METATYPE(Edit)

class TestPlaylistModels : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rowsFollowEachEdit_data();
    void rowsFollowEachEdit();
    void songListFollowsItsAlbum_data();
    void songListFollowsItsAlbum();
    void loadResetsBothLists();
    void draggedOrderReachesTheDocumentOnce_data();
    void draggedOrderReachesTheDocumentOnce();
};

void TestPlaylistModels::rowsFollowEachEdit_data() {
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<QStringList>("albumSignals");
    QTest::addColumn<QStringList>("albums");
    QTest::addColumn<QStringList>("songSignals");  // the song list shows album A
    QTest::addColumn<QStringList>("songs");
    const QStringList allAlbums = list({"A", "B", "C", "D"});
    const QStringList allSongs = list({"s0", "s1", "s2", "s3"});
    QTest::newRow("append album") << Edit([](PlayerDocument& d) {
        return d.appendAlbum(s("E")).ok();
    }) << list({"+4..4"}) << list({"A", "B", "C", "D", "E"})
                                  << QStringList() << allSongs;
    QTest::newRow("rename album") << Edit([](PlayerDocument& d) {
        return d.WriteDocumentValue(s("Bee"), s("station"), {}, 0, 1, s("name"), true).value();
    }) << list({"changed 1"}) << list({"A", "Bee", "C", "D"})
                                  << QStringList() << allSongs;
    // The indices come unsorted, but 1, 2 and 3 are adjacent, so the album list removes them in
    // one run, rows 1 to 3.
    QTest::newRow("delete albums, two runs") << Edit([](PlayerDocument& d) {
        return d.deleteAlbums({3, 1, 2}).ok();
    }) << list({"-1..3"}) << list({"A"}) << QStringList()
                                             << allSongs;
    // Rows 1 and 3 are not adjacent, so two removals are sent, the higher first. Removing row 3
    // before row 1 keeps index 1 pointing at the same album.
    QTest::newRow("delete albums apart") << Edit([](PlayerDocument& d) {
        return d.deleteAlbums({1, 3}).ok();
    }) << list({"-3..3", "-1..1"}) << list({"A", "C"})
                                         << QStringList() << allSongs;
    // Moving rows 0 and 2 down by one is reported as the row below each one moving up: B from 1 to
    // 0, then D from 3 to 2, giving B A D C.
    QTest::newRow("move albums down") << Edit([](PlayerDocument& d) {
        return d.moveAlbums({0, 2}, MoveDirection::Down).ok();
    }) << list({"move 1->0", "move 3->2"})
                                      << list({"B", "A", "D", "C"}) << QStringList() << allSongs;
    // A full reorder is sent as single moves of the last row. D to 0 gives D A B C, C to 1 gives D
    // C A B, and B to 2 gives D C B A. Row 3 then already holds A, so no fourth move is needed.
    QTest::newRow("reorder albums") << Edit([](PlayerDocument& d) {
        return d.reorderAlbums({3, 2, 1, 0}).ok();
    }) << list({"move 3->0", "move 3->1", "move 3->2"})
                                    << list({"D", "C", "B", "A"}) << QStringList() << allSongs;
    QTest::newRow("append song") << Edit([](PlayerDocument& d) {
        return d.appendSong(0, titled(s("new"))).value();
    }) << QStringList() << allAlbums
                                 << list({"+4..4"}) << list({"s0", "s1", "s2", "s3", "new"});
    // The song list shows album A, so a song added to album 1 sends it no signal and changes none
    // of its rows.
    QTest::newRow("append song to another album")
        << Edit([](PlayerDocument& d) { return d.appendSong(1, titled(s("new"))).value(); })
        << QStringList() << allAlbums << QStringList() << allSongs;
    // Songs 0, 2 and 3 leave in two runs, the later run first: rows 2..3, then row 0, leaving s1.
    QTest::newRow("delete songs") << Edit([](PlayerDocument& d) {
        return d.deleteSongs(0, {0, 2, 3}).ok();
    }) << QStringList() << allAlbums
                                  << list({"-2..3", "-0..0"}) << list({"s1"});
    // Songs 2 and 3 each move up one row, in index order: s2 to row 1, then s3 to row 2, so s1
    // ends up last.
    QTest::newRow("move songs up") << Edit([](PlayerDocument& d) {
        return d.moveSongs(0, {2, 3}, MoveDirection::Up).ok();
    }) << QStringList() << allAlbums
                                   << list({"move 2->1", "move 3->2"})
                                   << list({"s0", "s2", "s3", "s1"});
    QTest::newRow("reorder songs") << Edit([](PlayerDocument& d) {
        return d.reorderSongs(0, {1, 0, 3, 2}).ok();
    }) << QStringList() << allAlbums
                                   << list({"move 1->0", "move 3->2"})
                                   << list({"s1", "s0", "s3", "s2"});
    QTest::newRow("set song title") << Edit([](PlayerDocument& d) {
        return d.setSongField(0, 2, s("title"), s("Intro")).value();
    }) << QStringList() << allAlbums << list({"changed 2"})
                                    << list({"s0", "s1", "Intro", "s3"});
    // This composer write changes no line the song list shows, and the table expects no
    // dataChanged from either model for it.
    QTest::newRow("set another field") << Edit([](PlayerDocument& d) {
        return d.WriteDocumentValue(s("Bach"), s("song"), {}, 2, 0, s("composer"), false).value();
    }) << QStringList() << allAlbums << QStringList()
                                       << allSongs;
    // The value is the number of songs moved. Both leave album A as one run, rows 1..2. The album
    // list logs nothing because no album name changed.
    QTest::newRow("move songs to another album") << Edit([](PlayerDocument& d) {
        return d.moveSongsToAlbum(0, {1, 2}, 1).value() == 2;
    }) << QStringList() << allAlbums << list({"-1..2"})
                                                 << list({"s0", "s3"});
    // Its value has two entries here, matching C and D, which leave as rows 2..3 in one run.
    QTest::newRow("remove empty albums")
        << Edit([](PlayerDocument& d) { return d.removeChildlessAlbums().value().size() == 2; })
        << list({"-2..3"}) << list({"A", "B"}) << QStringList() << allSongs;
}

void TestPlaylistModels::rowsFollowEachEdit() {
    QFETCH(Edit, edit);
    QFETCH(QStringList, albumSignals);
    QFETCH(QStringList, albums);
    QFETCH(QStringList, songSignals);
    QFETCH(QStringList, songs);
    Project project(fourAlbums());
    RecordingView view;
    PlayerDocument document(view);
    document.setDocumentPath(project.documentPath);
    AlbumListModel albumModel(document);
    SongListModel songModel(document);
    // The song list is pointed at album A before the logs are attached, so this setup is not
    // counted among the edit's signals.
    songModel.setAlbum(0);
    // Attached before the edit, so any row signal that disagrees with the model's rows fails the
    // test as a QtTest failure.
    QAbstractItemModelTester albumCheck(&albumModel,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
    QAbstractItemModelTester songCheck(&songModel,
                                       QAbstractItemModelTester::FailureReportingMode::QtTest);
    RowSignals albumLog(albumModel);
    RowSignals songLog(songModel);

    // Every edit in the table must succeed. A refused edit stops the row before any signal is
    // compared.
    QVERIFY(edit(document));
    QCOMPARE(albumLog.log, albumSignals);
    QCOMPARE(songLog.log, songSignals);
    QCOMPARE(lines(albumModel), albums);
    QCOMPARE(lines(songModel), songs);
    // The lists say what the file says.
    QCOMPARE(lines(albumModel), document.albumNames().value());
}

// The song list starts on album 1, B, which holds t0. Each row gives the index B has after the
// edit, or -1 once B is deleted.
void TestPlaylistModels::songListFollowsItsAlbum_data() {
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<int>("album");  // the album the song list shows afterwards
    QTest::addColumn<QStringList>("songs");
    // Deleting albums 0 and 2 shifts B from index 1 to 0.
    QTest::newRow("albums before it deleted") << Edit([](PlayerDocument& d) {
        return d.deleteAlbums({0, 2}).ok();
    }) << 0 << list({"t0"});
    QTest::newRow("its album deleted")
        << Edit([](PlayerDocument& d) { return d.deleteAlbums({1}).ok(); }) << -1 << QStringList();
    QTest::newRow("its album moved up")
        << Edit([](PlayerDocument& d) { return d.moveAlbums({1}, MoveDirection::Up).ok(); }) << 0
        << list({"t0"});
    // Reversing four albums moves index 1 to 3 - 1 = 2.
    QTest::newRow("albums reordered around it") << Edit([](PlayerDocument& d) {
        return d.reorderAlbums({3, 2, 1, 0}).ok();
    }) << 2 << list({"t0"});
}

void TestPlaylistModels::songListFollowsItsAlbum() {
    QFETCH(Edit, edit);
    QFETCH(int, album);
    QFETCH(QStringList, songs);
    Project project(fourAlbums());
    RecordingView view;
    PlayerDocument document(view);
    document.setDocumentPath(project.documentPath);
    SongListModel songModel(document);
    songModel.setAlbum(1);

    QVERIFY(edit(document));
    QCOMPARE(songModel.album(), album);
    QCOMPARE(lines(songModel), songs);
    // A song added to the album it follows now shows up in the list.
    if (album >= 0) {
        QVERIFY(document.appendSong(album, titled(s("added"))).value());
        QCOMPARE(lines(songModel), songs + list({"added"}));
    }
}

void TestPlaylistModels::loadResetsBothLists() {
    Project project(fourAlbums());
    RecordingView view;
    PlayerDocument document(view);
    AlbumListModel albumModel(document);
    SongListModel songModel(document);
    QCOMPARE(albumModel.rowCount(), 0);
    RowSignals albumLog(albumModel);

    QVERIFY(document.LoadPlayerDocument(project.documentPath));
    // A first load replaces the whole list, so it is reported as one reset rather than as row
    // inserts.
    QCOMPARE(albumLog.log, list({"reset"}));
    QCOMPARE(lines(albumModel), list({"A", "B", "C", "D"}));
    // The same names again (a skin merge, an undo elsewhere) are no reset: views keep their
    // selection.
    QVERIFY(document.LoadPlayerDocument(project.documentPath));
    // The log still has one entry: the second load added no signal of any kind.
    QCOMPARE(albumLog.log, list({"reset"}));
    // Album 3 is D, which has no songs.
    songModel.setAlbum(3);
    QCOMPARE(songModel.rowCount(), 0);

    // A file with fewer albums: the song list's album is gone.
    project.dir.write(s("work/mp3player.xml"), playerDocument(album(s("Only"))));
    QVERIFY(document.LoadPlayerDocument(project.documentPath));
    QCOMPARE(lines(albumModel), list({"Only"}));
    QCOMPARE(songModel.album(), -1);
}

// Lines dragged in a list move there at once; the document takes their order in one save when
// the drag is applied, or not at all when they end where they started. A refused save puts the
// lines back in the document's order and says why.
void TestPlaylistModels::draggedOrderReachesTheDocumentOnce_data() {
    QTest::addColumn<QList<int>>("moves");  // {first row, count, destination} per hover
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QStringList>("whileDragging");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<int>("saves");
    // The first hover moves A before C, giving B A C D. The second moves D to the top, giving D B
    // A C. Only the final order is saved, once.
    QTest::newRow("two hovers, one save")
        << QList<int>{0, 1, 2, 3, 1, 0} << false << list({"D", "B", "A", "C"})
        << list({"D", "B", "A", "C"}) << 1;
    // Rows 1 and 2, B and C, move before row 4, the end, giving A D B C.
    QTest::newRow("a block of two down")
        << QList<int>{1, 2, 4} << false << list({"A", "D", "B", "C"}) << list({"A", "D", "B", "C"})
        << 1;
    // A then returns to row 0, so the order matches the document again and nothing is saved.
    QTest::newRow("back where it started")
        << QList<int>{0, 1, 2, 1, 1, 0} << false << list({"A", "B", "C", "D"})
        << list({"A", "B", "C", "D"}) << 0;
    // While dragging, A sits last, but the refused save puts the list back to A B C D.
    QTest::newRow("save refused") << QList<int>{0, 1, 4} << true << list({"B", "C", "D", "A"})
                                  << list({"A", "B", "C", "D"}) << 0;
}

void TestPlaylistModels::draggedOrderReachesTheDocumentOnce() {
    QFETCH(QList<int>, moves);
    QFETCH(bool, refused);
    QFETCH(QStringList, whileDragging);
    QFETCH(QStringList, after);
    QFETCH(int, saves);
    Project project(fourAlbums());
    RecordingView view;
    // The refused rows use refuseToWrite as the writer and expect one editFailed and no
    // contentChanged. The other rows use writeFileAtomically.
    PlayerDocument document(view, refused ? refuseToWrite : writeFileAtomically);
    document.setDocumentPath(project.documentPath);
    AlbumListModel albums(document);
    QAbstractItemModelTester check(&albums, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // contentChanged counts the edits that reached the document, so its count stands for the
    // number of saves.
    QSignalSpy written(&document, &PlayerDocument::contentChanged);
    QSignalSpy failed(&albums, &PlaylistListModel::editFailed);
    // Reads the moves three at a time: first row, count and destination. The bound stops at the
    // last full triple.
    for (qsizetype i = 0; i + 2 < moves.size(); i += 3) {
        // The destination follows the usual model meaning, a row index taken before the move. So
        // moving row 0 to 2 places A before C, not after it.
        QVERIFY(albums.moveRows({}, moves.at(i), moves.at(i + 1), {}, moves.at(i + 2)));
    }
    QCOMPARE(lines(albums), whileDragging);
    // Hovering moves only the model's rows; the document keeps the loaded order until the drag is
    // applied.
    QCOMPARE(document.albumNames().value(), list({"A", "B", "C", "D"}));
    albums.applyMovedRows();
    QCOMPARE(lines(albums), after);
    QCOMPARE(document.albumNames().value(), after);
    QCOMPARE(written.size(), saves);
    QCOMPARE(failed.size(), refused ? 1 : 0);
    // Whether the order was saved, skipped or refused, applying leaves no pending moved rows.
    QVERIFY(!albums.hasMovedRows());
}

BREL_TEST_GUILESS_MAIN(TestPlaylistModels)
#include "tst_PlaylistModels.moc"
