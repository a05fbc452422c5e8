/*
 * Qt Test cases for adding songs: choosing the next free placeholder title, copying a chosen media
 * file into the project's music or picture folder, and appending a song to an album of the player
 * document on disk. Each copy test makes two scratch folders, one as the project and one as the
 * disk outside it, so it can check exactly which files end up below the project. The append tests
 * load kDocument through a PlayerDocument with a RecordingView, then read the saved file back to
 * check both the returned result and the bytes written.
 */
#include <QtTest>

#include "../document/RecordingView.h"
#include "TestMain.h"
#include "document/PlayerDocument.h"
#include "playlist/SongAdding.h"

namespace {

// Two albums by position: 0 is A, holding one song titled Old, and 1 is B, holding none, so
// position 2 names no album.
const QByteArray kDocument =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<musicplayer type=\"mini\" id=\"blue\">\n"
    "<station name=\"A\"><song><title>Old</title></song></station>\n"
    "<station name=\"B\"/>\n"
    "</musicplayer>\n";

}  // namespace

class TestSongAdding : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each row gives the titles already in an album and the title NextNewSongTitle must choose:
    // the lowest number n whose New Song title is not already taken.
    void newSongTitle_data() {
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty album") << QStringList() << QStringLiteral("New Song1");
        QTest::newRow("gap is filled")
            << QStringList{QStringLiteral("New Song1"), QStringLiteral("New Song3")}
            << QStringLiteral("New Song2");
        // Only an exact match takes a number: neither the lower-case spelling nor the one with a
        // space before the digit blocks New Song1.
        QTest::newRow("letter case counts")
            << QStringList{QStringLiteral("new song1"), QStringLiteral("New Song 1")}
            << QStringLiteral("New Song1");
        // The list's order does not matter and unrelated titles such as Intro are ignored, so with
        // 1 and 2 taken the result is 3.
        QTest::newRow("after a run")
            << QStringList{QStringLiteral("New Song2"), QStringLiteral("New Song1"),
                           QStringLiteral("Intro")}
            << QStringLiteral("New Song3");
    }
    void newSongTitle() {
        QFETCH(QStringList, titles);
        QFETCH(QString, expected);
        QCOMPARE(NextNewSongTitle(titles), expected);
    }

    // Each row may seed the project with one file and its bytes, then copies an outside file named
    // Song One.MP3 holding "new bytes" and expects the relative stored path that comes back.
    void copyIntoProject_data() {
        QTest::addColumn<QString>("existing");  // a file already in the project, "" for none
        QTest::addColumn<QByteArray>("existingBytes");
        // Kept as int in the data table and cast back to MediaFolder when the call is made.
        QTest::addColumn<int>("folder");
        QTest::addColumn<QString>("stored");
        // With an empty project the music folder is created as radio, and the copy keeps the
        // source's name, case and extension.
        QTest::newRow("music, folder made") << QString() << QByteArray() << int(MediaFolder::Music)
                                            << QStringLiteral("radio/Song One.MP3");
        // Picture files go to a newly made images folder; the source name is kept as it is.
        QTest::newRow("picture, folder made")
            << QString() << QByteArray() << int(MediaFolder::Pictures)
            << QStringLiteral("images/Song One.MP3");
        // A music folder already spelled Radio is reused rather than a second radio folder being
        // created beside it.
        QTest::newRow("old folder spelled Radio")
            << QStringLiteral("Radio/Other.mp3") << QByteArray("x") << int(MediaFolder::Music)
            << QStringLiteral("Radio/Song One.MP3");
        // A file of the same name with other bytes is never overwritten; the copy takes the next
        // free name, with (2) put before the extension.
        QTest::newRow("same name, other music: a free name")
            << QStringLiteral("radio/Song One.MP3") << QByteArray("older song")
            << int(MediaFolder::Music) << QStringLiteral("radio/Song One (2).MP3");
        // Name clashes are found regardless of letter case, so song one.mp3 blocks Song One.MP3
        // too.
        QTest::newRow("same name in other case, other music")
            << QStringLiteral("radio/song one.mp3") << QByteArray("older song")
            << int(MediaFolder::Music) << QStringLiteral("radio/Song One (2).MP3");
        // When the existing file already holds the same bytes, no copy is made and the existing
        // path, in its own case, is returned.
        QTest::newRow("same music again: the copy there serves")
            << QStringLiteral("radio/song one.mp3") << QByteArray("new bytes")
            << int(MediaFolder::Music) << QStringLiteral("radio/song one.mp3");
    }
    // Checks the returned path, that the new bytes are at it, that no other file appeared below
    // the project and that a seeded file keeps its bytes.
    void copyIntoProject() {
        QFETCH(QString, existing);
        QFETCH(QByteArray, existingBytes);
        QFETCH(int, folder);
        QFETCH(QString, stored);
        ScratchFolder work;
        ScratchFolder outside;
        QStringList expectedFiles{stored};
        if (!existing.isEmpty()) {
            work.write(existing, existingBytes);
            expectedFiles << existing;
        }
        // In the same-content row the stored and existing paths are one file, so the duplicate is
        // dropped before comparing with the listing.
        expectedFiles.removeDuplicates();
        expectedFiles.sort();
        const QString source = outside.write(QStringLiteral("Song One.MP3"), "new bytes");
        // The returned path is relative to the project folder, which is why it is appended to
        // work.path() for reading.
        QCOMPARE(CopyIntoProject(work.path(), source, MediaFolder(folder)), stored);
        QCOMPARE(readAll(work.path() + stored), QByteArray("new bytes"));
        QCOMPARE(filesBelow(work.path()), expectedFiles);
        if (!existing.isEmpty()) {
            QCOMPARE(readAll(work.path() + existing), existingBytes);  // never replaced
        }
    }

    // Two songs named alike from two folders each keep their own music.
    void sameNamedFilesFromTwoFoldersStayApart() {
        ScratchFolder work;
        ScratchFolder outside;
        const QString a = outside.write(QStringLiteral("a/Intro.mp3"), "first intro");
        const QString b = outside.write(QStringLiteral("b/Intro.mp3"), "second intro");
        const QString third = outside.write(QStringLiteral("c/Intro.mp3"), "third intro");
        // Three different files all named Intro.mp3 get Intro, Intro (2) and Intro (3) in the
        // order they are copied.
        QCOMPARE(CopyIntoProject(work.path(), a, MediaFolder::Music),
                 QStringLiteral("radio/Intro.mp3"));
        QCOMPARE(CopyIntoProject(work.path(), b, MediaFolder::Music),
                 QStringLiteral("radio/Intro (2).mp3"));
        QCOMPARE(CopyIntoProject(work.path(), third, MediaFolder::Music),
                 QStringLiteral("radio/Intro (3).mp3"));
        // Copying the first source again matches the bytes already at radio/Intro.mp3, so that
        // copy serves and no fourth file is made.
        QCOMPARE(CopyIntoProject(work.path(), a, MediaFolder::Music),
                 QStringLiteral("radio/Intro.mp3"));
        QCOMPARE(readAll(work.path() + QStringLiteral("radio/Intro.mp3")),
                 QByteArray("first intro"));
        QCOMPARE(readAll(work.path() + QStringLiteral("radio/Intro (2).mp3")),
                 QByteArray("second intro"));
    }

    // Choosing the copy that is already in the project keeps it.
    void copyOfTheProjectsOwnFileKeepsIt() {
        ScratchFolder work;
        const QString inside = work.write(QStringLiteral("radio/a.mp3"), "only copy");
        // The source already lies in the project's music folder; its relative path comes back and
        // its bytes stay intact, so it was neither removed nor copied over itself.
        QCOMPARE(CopyIntoProject(work.path(), inside, MediaFolder::Music),
                 QStringLiteral("radio/a.mp3"));
        QCOMPARE(readAll(inside), QByteArray("only copy"));
    }

    // Appends to album 1, checks that album 0 still holds only Old, and that the saved XML holds
    // the new song with each field element, empty ones written as self-closing tags and indented
    // with tabs.
    void appendSong() {
        ScratchFolder work;
        RecordingView view;
        PlayerDocument document(view);
        document.setDocumentPath(work.write(QStringLiteral("mp3player.xml"), kDocument));
        // The five values line up with the title, composer, file, artistpic and song_url elements
        // the saved text is checked for.
        const SongFields song{QStringLiteral("New Song1"), {}, QStringLiteral("http://"), {}, {}};

        // ok reports whether the document could be read and saved; value reports whether an album
        // existed at the position.
        const ResultOf<bool> added = AppendSong(document, 1, song);
        QVERIFY(added.ok());
        QVERIFY(added.value());
        QCOMPARE(document.songTitles(1).value(), QStringList{QStringLiteral("New Song1")});
        QCOMPARE(document.songTitles(0).value(), QStringList{QStringLiteral("Old")});
        QVERIFY(readAll(document.documentPath())
                    .contains("<song>\n\t\t\t<title>New Song1</title>\n\t\t\t<composer />\n\t\t\t"
                              "<file>http://</file>\n\t\t\t<artistpic />\n\t\t\t<song_url />"));

        // No album at that position: nothing is written.
        const QByteArray before = readAll(document.documentPath());
        // Position 2 is past the last album: this is not an error, so ok stays true, value is
        // false and the file keeps its bytes.
        const ResultOf<bool> missing = AppendSong(document, 2, song);
        QVERIFY(missing.ok());
        QVERIFY(!missing.value());
        QCOMPARE(readAll(document.documentPath()), before);
    }

    void appendSongToUnreadableDocument() {
        ScratchFolder work;
        RecordingView view;
        PlayerDocument document(view);
        // The document is cut off inside a tag, so it cannot be parsed and AppendSong fails with
        // the read message before using the empty song fields.
        document.setDocumentPath(work.write(QStringLiteral("mp3player.xml"), "<musicplayer><sta"));
        const ResultOf<bool> added = AppendSong(document, 0, {});
        QVERIFY(!added.ok());
        QCOMPARE(added.message(), QStringLiteral("Unable to read XML file"));
    }
};

BREL_TEST_GUILESS_MAIN(TestSongAdding)
#include "tst_SongAdding.moc"
