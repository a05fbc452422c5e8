/*
 * Tests GalleryPaging, which shows a list of skins four tiles to a page, with a strip of four
 * page-number labels, moves between skins and pages, remembers its place between openings, and
 * gives the chosen skin's file paths. The tests drive the gallery through apply() with short
 * action strings and check it with tileIds() and verifySelectionMatchesTile(). The tests of
 * SkinsFolder, ListSkinFolders, the picture lookups and ListSkins run against real scratch
 * folders.
 */
#include <QtTest>

#include "TestMain.h"
#include "player/GalleryPaging.h"
#include "player/SkinFolders.h"

namespace {

// This folder is never created. The tests expect paths built from it with the lower-case file
// names "mp3player.swf" and "mp3player.xml".
const QString kSkins = QStringLiteral("/opt/brel/Skins/");

// Test data written as plain text: S("s5"), L("s0|s1||") (empty parts kept).
QString S(const char* text) {
    return QString::fromLatin1(text);
}

// Empty parts are kept: "s8|||" gives four items, "s8" and three empty strings, matching the
// hidden tiles of tileIds.
QStringList L(const char* parts) {
    return S(parts).split(QLatin1Char('|'));
}

// skinIds(3) gives s0, s1, s2. A skin's index in the list therefore appears in its name, which
// makes the expected pages easy to read.
QStringList skinIds(int count) {
    QStringList ids;
    for (int i = 0; i < count; ++i) {
        ids.append(QStringLiteral("s%1").arg(i));
    }
    return ids;
}

// Drives the gallery the way its window does: "next", "prev", "<", ">", "page:N" (a strip
// number, 1-based), "tile:K" (a click on tile K).
void apply(GalleryPaging& gallery, const QStringList& actions) {
    for (const QString& action : actions) {
        // The text after the first colon. It is empty for actions without an argument.
        const QString argument = action.section(QLatin1Char(':'), 1);
        if (action == QLatin1String("next")) {
            gallery.nextSkin();
        } else if (action == QLatin1String("prev")) {
            gallery.prevSkin();
        } else if (action == QLatin1String("<")) {
            gallery.showPreviousPage();
        } else if (action == QLatin1String(">")) {
            gallery.showNextPage();
        } else if (action.startsWith(QLatin1String("page:"))) {
            // The strip numbers shown are 1-based and showPage takes a 0-based index, so "page:3"
            // calls showPage(2) and "page:0" calls showPage(-1).
            gallery.showPage(argument.toInt() - 1);
        } else if (action.startsWith(QLatin1String("tile:"))) {
            // Tiles are numbered 1..TilesPerPage, so K is passed unchanged.
            gallery.selectTile(argument.toInt());
        } else {
            // QFAIL returns from apply only. The failure is recorded, and the calling test
            // function goes on to its next check.
            QFAIL(qPrintable(QStringLiteral("unknown action ") + action));
        }
    }
}

QStringList tileIds(const GalleryPaging& gallery) {
    QStringList ids;
    for (int slot = 1; slot <= GalleryPaging::TilesPerPage; ++slot) {
        const GalleryTile tile = gallery.tile(slot);
        // A hidden tile names no skin; the mark makes a visible tile without a name stand out.
        ids.append(tile.visible == !tile.skinId.isEmpty() ? tile.skinId : S("<inconsistent>"));
    }
    return ids;
}

// The selected tile must always name the skin at its place in the list.
void verifySelectionMatchesTile(const GalleryPaging& gallery) {
    // Slot 0 means no selection, as when there are no skins.
    if (gallery.selectedSlot() == 0) {
        QVERIFY(gallery.selectedSkinId().isEmpty());
        return;
    }
    QCOMPARE(gallery.selectedSkinId(), gallery.tile(gallery.selectedSlot()).skinId);
    QCOMPARE(gallery.chosenMoviePath(),
             kSkins + gallery.selectedSkinId() + QStringLiteral("/mp3player.swf"));
}

}  // namespace

class TestGalleryPaging : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Worked example: with 9 skins and current s5, index 5 is on page 5 / 4 = 1 at slot 5 % 4 + 1
    // = 2, showing s4..s7 over 3 pages. With 17 skins and s16, the page is 4 (0-based) and the
    // strip moves on to its second group of four, showing "5|||" with label 1 current.
    void opening_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("current");
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("slot");
        QTest::addColumn<int>("pages");
        QTest::addColumn<QStringList>("tiles");
        QTest::addColumn<bool>("prevSkin");
        QTest::addColumn<bool>("nextSkin");
        QTest::addColumn<bool>("stripPrev");
        QTest::addColumn<bool>("stripNext");
        QTest::addColumn<QStringList>("strip");
        // Index 1..4 of the strip label marked current, or 0 when no label is current.
        QTest::addColumn<int>("currentLabel");  // 1-4, 0 for none
        const QString none;
        QTest::newRow("9 skins, no current skin")
            << 9 << none << 0 << 1 << 3 << L("s0|s1|s2|s3") << false << true << false << true
            << L("1|2|3|") << 1;
        QTest::newRow("9 skins, current at 5") << 9 << S("s5") << 1 << 2 << 3 << L("s4|s5|s6|s7")
                                               << true << true << true << true << L("1|2|3|") << 2;
        QTest::newRow("9 skins, last page holds one")
            << 9 << S("s8") << 2 << 1 << 3 << L("s8|||") << true << false << true << false
            << L("1|2|3|") << 3;
        // A current skin that is unknown, or that differs only in case, opens at page 0, slot 1.
        QTest::newRow("unknown current skin") << 9 << S("gone") << 0 << 1 << 3 << L("s0|s1|s2|s3")
                                              << false << true << false << true << L("1|2|3|") << 1;
        QTest::newRow("current skin differs in case only")
            << 9 << S("S5") << 0 << 1 << 3 << L("s0|s1|s2|s3") << false << true << false << true
            << L("1|2|3|") << 1;
        // Without skins, everything is 0, every button is off, and every strip label is empty.
        QTest::newRow("no skins") << 0 << S("s0") << 0 << 0 << 0 << L("|||") << false << false
                                  << false << false << L("|||") << 0;
        QTest::newRow("4 skins, last one") << 4 << S("s3") << 0 << 4 << 1 << L("s0|s1|s2|s3")
                                           << true << false << false << false << L("1|||") << 1;
        QTest::newRow("8 skins, fourth crosses on")
            << 8 << S("s3") << 0 << 4 << 2 << L("s0|s1|s2|s3") << true << true << false << true
            << L("1|2||") << 1;
        QTest::newRow("8 skins, first of page 2")
            << 8 << S("s4") << 1 << 1 << 2 << L("s4|s5|s6|s7") << true << true << true << false
            << L("1|2||") << 2;
        QTest::newRow("8 skins, last one") << 8 << S("s7") << 1 << 4 << 2 << L("s4|s5|s6|s7")
                                           << true << false << true << false << L("1|2||") << 2;
        QTest::newRow("17 skins, page 4") << 17 << S("s13") << 3 << 2 << 5 << L("s12|s13|s14|s15")
                                          << true << true << true << true << L("1|2|3|4") << 4;
        QTest::newRow("17 skins, page 5") << 17 << S("s16") << 4 << 1 << 5 << L("s16|||") << true
                                          << false << true << false << L("5|||") << 1;
    }
    void opening() {
        QFETCH(int, count);
        QFETCH(QString, current);
        QFETCH(QStringList, tiles);
        QFETCH(QStringList, strip);
        QFETCH(int, currentLabel);
        GalleryPaging gallery;
        gallery.open(kSkins, skinIds(count), current);

        QCOMPARE(gallery.skinCount(), count);
        QTEST(gallery.pageCount(), "pages");
        QTEST(gallery.pageIndex(), "page");
        QTEST(gallery.selectedSlot(), "slot");
        QCOMPARE(tileIds(gallery), tiles);
        verifySelectionMatchesTile(gallery);
        QTEST(gallery.isPrevSkinEnabled(), "prevSkin");
        QTEST(gallery.isNextSkinEnabled(), "nextSkin");
        QTEST(gallery.isStripPrevEnabled(), "stripPrev");
        QTEST(gallery.isStripNextEnabled(), "stripNext");

        const QList<PageStripLabel> labels = gallery.pageStrip();
        QCOMPARE(labels.size(), 4);
        for (int i = 0; i < labels.size(); ++i) {
            QCOMPARE(labels[i].text, strip[i]);
            // A label is enabled exactly when it has text. Pages past the last one show as empty,
            // disabled labels.
            QCOMPARE(labels[i].enabled, !strip[i].isEmpty());
            QCOMPARE(labels[i].current, i + 1 == currentLabel);
            // The labels' page numbers run on consecutively from the first label, even for the
            // disabled labels past the last page.
            QCOMPARE(labels[i].page, labels[0].page + i);
        }
    }

    // Worked example: with 13 skins and s3, "next" moves to s4 on page 1, slot 1. "tile:4" then
    // selects s7. ">" then opens page 2 at slot 1. A move that cannot happen changes nothing, not
    // even the slot: "<" on page 0 with s2 keeps slot 3.
    void moving_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("slot");
        QTest::newRow("next skin on tile 4 opens the next page at tile 1")
            << 9 << S("s3") << L("next") << 1 << 1;
        QTest::newRow("prev skin on tile 1 opens the previous page at tile 4")
            << 9 << S("s4") << L("prev") << 0 << 4;
        QTest::newRow("next skin within a page") << 9 << S("s5") << L("next") << 1 << 3;
        QTest::newRow("prev skin within a page") << 9 << S("s5") << L("prev") << 1 << 1;
        QTest::newRow("walking forward stops at the last skin")
            << 9 << S("") << QStringList(9, QStringLiteral("next")) << 2 << 1;
        QTest::newRow("walking back stops at the first skin")
            << 9 << S("s8") << QStringList(9, QStringLiteral("prev")) << 0 << 1;
        QTest::newRow("next skin at the last of exactly 4 does nothing")
            << 4 << S("s3") << L("next") << 0 << 4;
        QTest::newRow("back and forth across the boundary")
            << 8 << S("s3") << L("next|prev|next") << 1 << 1;
        QTest::newRow("strip number opens its page at tile 1")
            << 9 << S("s6") << L("page:3") << 2 << 1;
        QTest::newRow("strip number of the page on show reopens it at tile 1")
            << 9 << S("s6") << L("page:2") << 1 << 1;
        QTest::newRow("> opens the next page at tile 1") << 9 << S("s3") << L(">") << 1 << 1;
        QTest::newRow("< opens the previous page at tile 1") << 9 << S("s7") << L("<") << 0 << 1;
        QTest::newRow("a page change after crossing back enters at tile 1")
            << 9 << S("s8") << L("prev|<") << 0 << 1;
        QTest::newRow("a page change after crossing on enters at tile 1")
            << 13 << S("s3") << L("next|tile:4|>") << 2 << 1;
        QTest::newRow("> on the last page does nothing") << 9 << S("s8") << L(">") << 2 << 1;
        QTest::newRow("< on the first page does nothing") << 9 << S("s2") << L("<") << 0 << 3;
        QTest::newRow("a page past the last does nothing")
            << 9 << S("s1") << L("page:4|page:0") << 0 << 2;
        QTest::newRow("click a tile") << 9 << S("") << L("tile:3") << 0 << 3;
        QTest::newRow("click on a hidden tile does nothing")
            << 9 << S("s8") << L("tile:2") << 2 << 1;
        QTest::newRow("nothing moves without skins")
            << 0 << S("") << L("next|prev|>|page:1|tile:1") << 0 << 0;
    }
    void moving() {
        QFETCH(int, count);
        QFETCH(QString, current);
        QFETCH(QStringList, actions);
        GalleryPaging gallery;
        gallery.open(kSkins, skinIds(count), current);
        apply(gallery, actions);
        QTEST(gallery.pageIndex(), "page");
        QTEST(gallery.selectedSlot(), "slot");
        verifySelectionMatchesTile(gallery);
    }

    void remembersPlaceBetweenOpenings_data() {
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<int>("reopenCount");
        QTest::addColumn<QString>("reopenCurrent");
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("slot");
        // On reopening without a listed current skin, including an unknown one such as "gone", the
        // remembered page and slot return. A listed current skin takes precedence over the
        // remembered place.
        QTest::newRow("no current skin: where it was left")
            << L(">|tile:3") << 9 << S("") << 1 << 3;
        QTest::newRow("left on tile 4") << L(">|tile:4") << 9 << S("gone") << 1 << 4;
        QTest::newRow("left on tile 1") << L("page:3") << 9 << S("") << 2 << 1;
        QTest::newRow("a listed current skin wins") << L("page:3") << 9 << S("s5") << 1 << 2;
        // The place is clamped to the new list. Page 2 does not exist among 4 skins, so the
        // gallery opens at page 0, slot 1. Page 1, slot 4 becomes slot 2 among 6 skins, because
        // page 1 then holds only s4 and s5.
        QTest::newRow("remembered page no longer exists") << L("page:3") << 4 << S("") << 0 << 1;
        QTest::newRow("remembered tile past the last skin")
            << L(">|tile:4") << 6 << S("") << 1 << 2;
        QTest::newRow("no skins now") << L(">|tile:2") << 0 << S("") << 0 << 0;
    }
    // Opens with 9 skins and no current skin, moves, and cancels. The end empties the skin list
    // but keeps the place for the next opening.
    void remembersPlaceBetweenOpenings() {
        QFETCH(QStringList, actions);
        QFETCH(int, reopenCount);
        QFETCH(QString, reopenCurrent);
        GalleryPaging gallery;
        gallery.open(kSkins, skinIds(9), QString());
        apply(gallery, actions);
        gallery.end(GalleryEnding::Cancel);
        QCOMPARE(gallery.skinCount(), 0);

        gallery.open(kSkins, skinIds(reopenCount), reopenCurrent);
        QTEST(gallery.pageIndex(), "page");
        QTEST(gallery.selectedSlot(), "slot");
        verifySelectionMatchesTile(gallery);
    }

    // Only Ok yields a choice, and only when there are skins. Cancel and closing from the title
    // bar leave both paths empty.
    void result_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("ending");
        QTest::addColumn<bool>("chosen");
        QTest::addColumn<QString>("movie");
        QTest::addColumn<QString>("descriptor");
        const QString none;
        QTest::newRow("OK") << 9 << int(GalleryEnding::Ok) << true << kSkins + S("s6/mp3player.swf")
                            << kSkins + S("s6/mp3player.xml");
        QTest::newRow("Cancel") << 9 << int(GalleryEnding::Cancel) << false << none << none;
        QTest::newRow("title-bar close")
            << 9 << int(GalleryEnding::TitleBarClose) << false << none << none;
        QTest::newRow("OK without skins") << 0 << int(GalleryEnding::Ok) << false << none << none;
    }
    void result() {
        QFETCH(int, count);
        QFETCH(int, ending);
        GalleryPaging gallery;
        gallery.open(kSkins, skinIds(count), QStringLiteral("s5"));
        // Moves the selection from s5 to s6, so the result shows that the selection at the end is
        // chosen, not the skin the gallery opened with.
        gallery.nextSkin();
        QVERIFY(!gallery.chosen());
        QVERIFY(gallery.chosenDescriptorPath().isEmpty());
        gallery.end(static_cast<GalleryEnding>(ending));
        QTEST(gallery.chosen(), "chosen");
        QTEST(gallery.chosenMoviePath(), "movie");
        QTEST(gallery.chosenDescriptorPath(), "descriptor");
    }

    // Each open clears the previous result, so a choice made by Ok is not carried into the next
    // opening.
    void eachOpeningStartsWithoutResult() {
        GalleryPaging gallery;
        gallery.open(kSkins, skinIds(9), QStringLiteral("s2"));
        gallery.end(GalleryEnding::Ok);
        QVERIFY(gallery.chosen());

        gallery.open(kSkins, skinIds(9), QStringLiteral("s2"));
        QVERIFY(!gallery.chosen());
        QVERIFY(gallery.chosenDescriptorPath().isEmpty());
        gallery.end(GalleryEnding::TitleBarClose);
        QVERIFY(!gallery.chosen());
        QVERIFY(gallery.chosenMoviePath().isEmpty());
        QVERIFY(gallery.chosenDescriptorPath().isEmpty());
    }

    void titleBarCloseAfterOkKeepsTheChoice() {
        // A window may report its closing after OK has already chosen.
        GalleryPaging gallery;
        gallery.open(kSkins, skinIds(9), QStringLiteral("s2"));
        gallery.end(GalleryEnding::Ok);
        gallery.end(GalleryEnding::TitleBarClose);
        QVERIFY(gallery.chosen());
        QCOMPARE(gallery.chosenDescriptorPath(), kSkins + QStringLiteral("s2/mp3player.xml"));
    }
    // Only folders in the skins folder are listed, hidden and empty folders included. The plain
    // files readme.txt and Skins.txt are not listed.
    void listsSkinFoldersOnly() {
        ScratchFolder exe;
        for (const char* file : {"skins/b/mp3player.xml", "skins/a/mp3player.swf",
                                 "skins/.hidden/x", "skins/readme.txt", "Skins.txt"}) {
            exe.write(S(file), "x");
        }
        QVERIFY(QDir().mkpath(exe.path() + S("skins/empty")));
        const QString folder = SkinsFolder(exe.path());
        // The lower-case "skins" folder is found, and the path ends with a slash.
        QCOMPARE(folder, exe.path() + S("skins/"));

        const QStringList skins = ListSkinFolders(folder);
        // The file system's own order, not sorted.
        QCOMPARE(skins, QDir(folder).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot,
                                               QDir::Unsorted));
        QStringList sorted = skins;
        sorted.sort();
        QCOMPARE(sorted, L(".hidden|a|b|empty"));
    }

    // Without any skins folder, the path falls back to "Skins/" under the given folder. Listing a
    // missing folder or an empty path gives nothing.
    void missingSkinsFolderListsNothing() {
        ScratchFolder exe;
        QCOMPARE(SkinsFolder(exe.path()), exe.path() + S("Skins/"));
        QVERIFY(ListSkinFolders(exe.path() + S("Skins/")).isEmpty());
        QVERIFY(ListSkinFolders(QString()).isEmpty());
    }

    // The thumbnail is the skin's mp3player_s.jpg. Without it, the thumbnail is NoImageThumb.bmp
    // from the installation's Files or files folder. The preview is the skin's mp3player.jpg, or
    // empty without it. Names match in any case and come back in their on-disk case. A folder with
    // a picture's name does not count.
    void skinPictures_data() {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("thumbnail");  // relative to the installation folder
        QTest::addColumn<QString>("preview");
        QTest::newRow("both pictures")
            << L("Skins/blue/mp3player_s.jpg|Skins/blue/mp3player.jpg|Files/NoImageThumb.bmp")
            << S("Skins/blue/mp3player_s.jpg") << S("Skins/blue/mp3player.jpg");
        QTest::newRow("no pictures") << L("Skins/blue/mp3player.swf|files/NoImageThumb.bmp")
                                     << S("files/NoImageThumb.bmp") << QString();
        QTest::newRow("names in another case")
            << L("Skins/blue/MP3Player_S.JPG|Skins/blue/Mp3Player.Jpg")
            << S("Skins/blue/MP3Player_S.JPG") << S("Skins/blue/Mp3Player.Jpg");
        QTest::newRow("a folder is no picture")
            << L("Skins/blue/mp3player_s.jpg/x|Skins/blue/mp3player.jpg/x|Files/NoImageThumb.bmp")
            << S("Files/NoImageThumb.bmp") << QString();
    }
    void skinPictures() {
        QFETCH(QStringList, files);
        QFETCH(QString, thumbnail);
        QFETCH(QString, preview);
        ScratchFolder exe;
        for (const QString& file : files) {
            exe.write(file, "x");
        }
        const QString skins = SkinsFolder(exe.path());
        QCOMPARE(SkinThumbnailPath(exe.path(), skins, S("blue")), exe.path() + thumbnail);
        // An empty expected preview means a null QString, not the installation path.
        QCOMPARE(SkinPreviewPath(skins, S("blue")),
                 preview.isEmpty() ? QString() : exe.path() + preview);
    }

    // The skin's files are found whatever their case, and the chosen paths use the case on disk.
    void chosenPathsNameTheSkinFilesInTheirOwnCase() {
        ScratchFolder exe;
        exe.write(S("skins/Blue/MP3PLAYER.XML"), "<musicplayer/>");
        exe.write(S("skins/Blue/Mp3Player.swf"), "x");
        const QString skins = SkinsFolder(exe.path());
        GalleryPaging gallery;
        gallery.open(skins, ListSkinFolders(skins), S("Blue"));
        gallery.end(GalleryEnding::Ok);
        QCOMPARE(gallery.chosenDescriptorPath(), exe.path() + S("skins/Blue/MP3PLAYER.XML"));
        QCOMPARE(gallery.chosenMoviePath(), exe.path() + S("skins/Blue/Mp3Player.swf"));
    }

    void usersOwnSkinsJoinTheShippedOnes() {
        // A skin the user installed is listed after the shipped ones; a user's copy of a
        // shipped skin keeps the shipped skin's place and is the one chosen.
        ScratchFolder root;
        for (const char* skin : {"shipped/Blue", "shipped/Red", "mine/Red", "mine/Green"}) {
            root.write(QString::fromLatin1(skin) + S("/mp3player.xml"), "<musicplayer/>");
            root.write(QString::fromLatin1(skin) + S("/mp3player.swf"), "x");
        }
        const QString shipped = root.path() + S("shipped/");
        const QString mine = root.path() + S("mine/");
        // The roots are the shipped folder, the user's folder, the shipped folder again through
        // "..", and an empty path. The shipped folder named again adds no duplicate ids, and the
        // empty root adds no skins.
        const SkinShelf shelf = ListSkins({shipped, mine, shipped + S("../shipped"), QString()});
        // Shipped ids come first, in listing order, then ids found only among the user's skins,
        // here Green.
        QCOMPARE(shelf.ids, ListSkinFolders(shipped) + QStringList{S("Green")});
        QCOMPARE(shelf.folderFor(S("Blue"), QString()), shipped);
        // Red exists in both roots, and the user's copy wins for the folder while keeping the
        // shipped place in the list.
        QCOMPARE(shelf.folderFor(S("Red"), QString()), mine);
        QCOMPARE(shelf.folderFor(S("Green"), QString()), mine);

        GalleryPaging gallery;
        // This overload takes the folder for each skin from the shelf, so Red's files come from
        // the user's folder and Blue's from the shipped one.
        gallery.open(shelf, S("Red"));
        gallery.end(GalleryEnding::Ok);
        QCOMPARE(gallery.chosenMoviePath(), mine + S("Red/mp3player.swf"));
        gallery.open(shelf, S("Blue"));
        gallery.end(GalleryEnding::Ok);
        QCOMPARE(gallery.chosenDescriptorPath(), shipped + S("Blue/mp3player.xml"));
    }
};

BREL_TEST_GUILESS_MAIN(TestGalleryPaging)
#include "tst_GalleryPaging.moc"
