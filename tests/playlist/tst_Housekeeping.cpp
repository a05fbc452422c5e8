/*
 * Checks two clean-ups: RemoveEmptyAlbums, which deletes stations that hold nothing but white
 * space, and RemoveUnreferencedMedia, which deletes files directly in radio/ and images/ that no
 * song names. Each test writes a document into a scratch folder, binds a PlayerDocument and a
 * RecordingView to it, runs one operation, then compares the saved station names or the remaining
 * files and the calls the view recorded. RemoveEmptyAlbums is expected to save and reload the
 * views. RemoveUnreferencedMedia must leave the document's bytes and the view alone. Documents
 * that are broken, absent or cannot be saved must leave every file as it was.
 */
#include <QtTest>

#include "../document/DocumentTestSupport.h"
#include "../document/RecordingView.h"
#include "TestMain.h"
#include "document/PlayerDocument.h"
#include "playlist/Housekeeping.h"
#include "playlist/PlaylistModels.h"

namespace {

QString s(const char* text) {
    return QString::fromUtf8(text);
}

QStringList names(std::initializer_list<const char*> texts) {
    QStringList result;
    for (const char* text : texts) {
        result.append(s(text));
    }
    return result;
}

// A complete player document whose root holds `stations` (markup) after its options.
QByteArray playerDocument(const QString& stations) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<musicplayer type=\"1\" id=\"blue\" width=\"300\" height=\"200\">\n"
           "<config id=\"show_song_url\" value=\"no\" enable=\"no\"/>\n"
           "<caption id=\"c_song_url\" enable=\"no\"><![CDATA[]]></caption>\n" +
           stations.toUtf8() + "\n</musicplayer>\n";
}

// A document with one album holding `songs` (markup).
QByteArray documentWithSongs(const QString& songs) {
    return playerDocument(QStringLiteral("<station name=\"A\">") + songs +
                          QStringLiteral("</station>"));
}

// Returns an empty list when the file cannot be loaded, so a broken file compares like a document
// with no albums.
QStringList stationNames(const QString& path) {
    XmlFile file;
    QStringList result;
    if (file.load(path)) {
        for (pugi::xml_node station : file.document().document_element().children("station")) {
            result.append(QString::fromUtf8(station.attribute("name").value()));
        }
    }
    return result;
}

// Every file below `folder` but the document, as sorted relative paths.
QStringList mediaFilesBelow(const QString& folder) {
    QStringList result = filesBelow(folder);
    result.removeAll(QStringLiteral("mp3player.xml"));
    return result;
}

QStringList sorted(QStringList list) {
    list.sort();
    return list;
}

const char* const kSong = "<song><title>t</title><file>radio/a.mp3</file></song>";

}  // namespace

class TestHousekeeping : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void removeEmptyAlbums_data() {
        QTest::addColumn<QString>("stations");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QList<int>>("removed");
        const QString song = s(kSong);
        // `removed` holds positions as they were before removal. For example, {0, 1, 3} removes
        // E1, E2 and E3 around One.
        QTest::newRow("empty between full")
            << s("<station name=\"One\">%1</station><station name=\"Empty\"/>"
                 "<station name=\"Two\">%1</station>")
                   .arg(song)
            << names({"One", "Two"}) << QList<int>{1};
        // A station holding only white space counts as empty, but one holding a comment does not.
        QTest::newRow("white space only is empty")
            << s("<station name=\"One\">%1</station><station name=\"Blank\">\n  </station>")
                   .arg(song)
            << names({"One"}) << QList<int>{1};
        QTest::newRow("only a comment child stays")
            << s("<station name=\"Note\"><!-- kept --></station><station name=\"Empty\"/>"
                 "<station name=\"One\">%1</station>")
                   .arg(song)
            << names({"Note", "One"}) << QList<int>{1};
        QTest::newRow("several empty in a row")
            << s("<station name=\"E1\"/><station name=\"E2\"/><station name=\"One\">%1</station>"
                 "<station name=\"E3\"></station>")
                   .arg(song)
            << names({"One"}) << QList<int>{0, 1, 3};
        QTest::newRow("all empty") << s("<station name=\"E1\"/><station name=\"E2\"/>")
                                   << QStringList() << QList<int>{0, 1};
        QTest::newRow("none empty")
            << s("<station name=\"One\">%1</station><station name=\"Two\">%1</station>").arg(song)
            << names({"One", "Two"}) << QList<int>{};
    }
    void removeEmptyAlbums() {
        QFETCH(QString, stations);
        QFETCH(QStringList, expected);
        QFETCH(QList<int>, removed);
        ScratchFolder dir;
        const QString path = dir.write(s("mp3player.xml"), playerDocument(stations));
        RecordingView view;
        PlayerDocument document(view);
        document.setDocumentPath(path);
        // Built before the removal, the model can show the shorter list afterwards only if the
        // operation reloads the views from the saved file.
        const AlbumListModel albumList(document);

        const ResultOf<QList<int>> result = RemoveEmptyAlbums(document);
        QVERIFY2(result.ok(), qPrintable(result.message()));
        QCOMPARE(stationNames(path), expected);
        QCOMPARE(result.value(), removed);
        // The views were reloaded from the file: cleared first; the album list shows the
        // remaining albums.
        QVERIFY(!view.calls.isEmpty());
        QCOMPARE(view.calls.first(), s("clear"));
        QCOMPARE(albumList.lines(), expected);
        QVERIFY(view.calls.contains(s("refresh")));
    }

    void removeEmptyAlbumsReportsUnreadableDocument() {
        ScratchFolder dir;
        // The root is never closed, so loading fails. The expected result is an open error with
        // the bytes unchanged and no view calls.
        const QByteArray broken = "<musicplayer><station name=\"Empty\"/>";
        const QString path = dir.write(s("mp3player.xml"), broken);
        RecordingView view;
        PlayerDocument document(view);
        document.setDocumentPath(path);

        const Result result = RemoveEmptyAlbums(document).status();
        QVERIFY(!result.ok());
        QCOMPARE(result.message(), s("Unable to open XML file"));
        QCOMPARE(readAll(path), broken);
        QVERIFY(view.calls.isEmpty());
    }

    // With no document on disk the operation succeeds, does nothing and creates no file.
    void removeEmptyAlbumsWithoutFileDoesNothing() {
        ScratchFolder dir;
        RecordingView view;
        PlayerDocument document(view);
        document.setDocumentPath(dir.path() + s("mp3player.xml"));
        QVERIFY(RemoveEmptyAlbums(document).ok());
        QVERIFY(view.calls.isEmpty());
        QVERIFY(!QFile::exists(document.documentPath()));
    }

    void removeEmptyAlbumsReportsFailedSave() {
        ScratchFolder dir;
        const QByteArray original = playerDocument(
            s("<station name=\"Empty\"/><station name=\"One\">%1</station>").arg(s(kSong)));
        const QString path = dir.write(s("mp3player.xml"), original);
        RecordingView view;
        // Because saving is refused, the views must not be touched, since no new state reached the
        // file.
        PlayerDocument document(view, refuseToWrite);
        document.setDocumentPath(path);

        const Result result = RemoveEmptyAlbums(document).status();
        QCOMPARE(result.message(), s("Error in saving XML file"));
        QCOMPARE(readAll(path), original);
        QVERIFY(view.calls.isEmpty());
    }

    void removeUnreferencedMedia_data() {
        QTest::addColumn<QString>("songs");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("kept");
        // Matching ignores letter case, non-ASCII included: ÜBER keeps über but not uber.
        QTest::newRow("letter case ignored")
            << s("<song><title>t</title><file>radio/Track.MP3</file></song>")
            << names({"radio/track.mp3", "radio/other.mp3"}) << names({"radio/track.mp3"});
        QTest::newRow("non-ASCII letter case ignored")
            << s("<song><title>t</title><file>radio/ÜBER.mp3</file>"
                 "<artistpic>images/ÉTÉ.jpg</artistpic></song>")
            << names({"radio/über.mp3", "radio/uber.mp3", "images/été.jpg", "images/ete.jpg"})
            << names({"radio/über.mp3", "images/été.jpg"});
        // A remote URL whose path looks like radio/a.mp3 still protects no local file, whatever
        // the scheme's case.
        QTest::newRow("remote values protect nothing")
            << s("<song><title>t</title><file>HTTP://example.com/radio/a.mp3</file>"
                 "<artistpic>http://example.com/images/b.jpg</artistpic></song>")
            << names({"radio/a.mp3", "images/b.jpg"}) << QStringList();
        QTest::newRow("https values protect nothing")
            << s("<song><title>t</title><file>https://cdn.example.com/radio/a.mp3</file>"
                 "<artistpic>HTTPS://example.com/images/b.jpg</artistpic></song>")
            << names({"radio/a.mp3", "images/b.jpg"}) << QStringList();
        // Only files directly in the two folders are candidates. Files in deeper folders stay, and
        // so do hidden files' neighbours only if named: ".hidden" in the next row goes.
        QTest::newRow("subfolders left alone")
            << s("<song><title>t</title><file>radio/a.mp3</file></song>")
            << names({"radio/a.mp3", "radio/old/b.mp3", "images/old/c.jpg"})
            << names({"radio/a.mp3", "radio/old/b.mp3", "images/old/c.jpg"});
        QTest::newRow("picture kept, stale picture deleted")
            << s("<song><title>t</title><file>radio/a.mp3</file>"
                 "<artistpic>images/cover.jpg</artistpic></song>")
            << names({"radio/a.mp3", "images/cover.jpg", "images/stale.jpg", "images/.hidden"})
            << names({"radio/a.mp3", "images/cover.jpg"});
        QTest::newRow("songs of every album count")
            << s("<song><title>t</title><file>radio/a.mp3</file></song>"
                 "</station><station name=\"B\"><song><title>u</title>"
                 "<file>radio/b.mp3</file></song>")
            << names({"radio/a.mp3", "radio/b.mp3", "radio/c.mp3"})
            << names({"radio/a.mp3", "radio/b.mp3"});
        // A song's file protects only radio/ and its picture only images/. Naming each through the
        // other folder protects neither file.
        QTest::newRow("reference through the other folder deletes")
            << s("<song><title>t</title><file>images/p.jpg</file>"
                 "<artistpic>radio/m.mp3</artistpic></song>")
            << names({"radio/m.mp3", "images/p.jpg"}) << QStringList();
        QTest::newRow("folders found in any case")
            << s("<song><title>t</title><file>radio/a.mp3</file>"
                 "<artistpic>images/p.jpg</artistpic></song>")
            << names({"Radio/a.mp3", "Radio/b.mp3", "IMAGES/p.jpg", "IMAGES/q.jpg"})
            << names({"Radio/a.mp3", "IMAGES/p.jpg"});
        // A stored backslash is read as a folder separator.
        QTest::newRow("backslash in stored value")
            << s("<song><title>t</title><file>radio\\a.mp3</file></song>")
            << names({"radio/a.mp3", "radio/b.mp3"}) << names({"radio/a.mp3"});
        QTest::newRow("no songs deletes every media file")
            << QString() << names({"radio/a.mp3", "images/p.jpg"}) << QStringList();
        // Without radio/ or images/ folders the clean-up still succeeds and finds nothing to
        // delete.
        QTest::newRow("missing folders") << s(kSong) << QStringList() << QStringList();
    }
    void removeUnreferencedMedia() {
        QFETCH(QString, songs);
        QFETCH(QStringList, files);
        QFETCH(QStringList, kept);
        ScratchFolder dir;
        const QByteArray content = documentWithSongs(songs);
        const QString path = dir.write(s("mp3player.xml"), content);
        // Files beside the document are never media.
        const QStringList bystanders = names({"mp3player.swf", "notes.txt"});
        for (const QString& file : files + bystanders) {
            dir.write(file, "x");
        }
        RecordingView view;
        PlayerDocument document(view);
        document.setDocumentPath(path);

        // The second argument is the folder to clean. Here it is the document's own folder, and
        // the next checks show that only the two media folders are touched.
        const Result result = RemoveUnreferencedMedia(document, dir.path());
        QVERIFY2(result.ok(), qPrintable(result.message()));
        QCOMPARE(mediaFilesBelow(dir.path()), sorted(kept + bystanders));
        QCOMPARE(readAll(path), content);
        QVERIFY(view.calls.isEmpty());
    }

    // Either the images folder or a song file is a symbolic link out of the project. Neither the
    // link nor its target may be deleted, even though radio/b.mp3 is named by no song.
    void linksAreNeverCleanedThrough_data() {
        QTest::addColumn<QString>("link");    // made in the working folder
        QTest::addColumn<QString>("target");  // below the scratch folder, outside the project
        QTest::newRow("linked images folder") << s("images") << s("outside/pics");
        QTest::newRow("linked song file") << s("radio/b.mp3") << s("outside/song.mp3");
    }
    void linksAreNeverCleanedThrough() {
        QFETCH(QString, link);
        QFETCH(QString, target);
        ScratchFolder dir;
        const QString outsideFile = dir.write(s("outside/pics/private.jpg"), "private");
        const QString outsideSong = dir.write(s("outside/song.mp3"), "song");
        // The capitalised "Work/" folder also exercises folders whose case differs from the
        // document's paths.
        const QString work = dir.path() + s("Work/");
        const QString path = dir.write(s("Work/mp3player.xml"), documentWithSongs(s(kSong)));
        dir.write(s("Work/radio/a.mp3"), "a");
        QVERIFY(QFile::link(dir.path() + target, work + link));
        RecordingView view;
        PlayerDocument document(view);
        document.setDocumentPath(path);
        QVERIFY(RemoveUnreferencedMedia(document, work).ok());
        QCOMPARE(readAll(outsideFile), QByteArray("private"));
        QCOMPARE(readAll(outsideSong), QByteArray("song"));
        QVERIFY(QFileInfo(work + link).isSymLink());
        QVERIFY(QFile::exists(work + s("radio/a.mp3")));
    }

    void unloadableDocumentDeletesNothing_data() {
        QTest::addColumn<bool>("present");
        QTest::addColumn<QByteArray>("content");
        // A broken file, a root other than musicplayer, an empty file and no file must all report
        // the same save error and delete no media.
        QTest::newRow("not well-formed") << true << QByteArray("<musicplayer><station name=\"A\">");
        QTest::newRow("not a player document")
            << true << QByteArray("<playlist><station/></playlist>");
        QTest::newRow("empty file") << true << QByteArray();
        QTest::newRow("no file") << false << QByteArray();
    }
    void unloadableDocumentDeletesNothing() {
        QFETCH(bool, present);
        QFETCH(QByteArray, content);
        ScratchFolder dir;
        const QString path = dir.path() + s("mp3player.xml");
        if (present) {
            dir.write(s("mp3player.xml"), content);
        }
        const QStringList files = names({"images/p.jpg", "radio/a.mp3"});
        for (const QString& file : files) {
            dir.write(file, "x");
        }
        RecordingView view;
        PlayerDocument document(view);
        document.setDocumentPath(path);

        const Result result = RemoveUnreferencedMedia(document, dir.path());
        QCOMPARE(result.message(), s("Error in saving XML file"));
        QCOMPARE(mediaFilesBelow(dir.path()), files);
    }
};

// No widgets are involved, so the GUI-less main is used.
BREL_TEST_GUILESS_MAIN(TestHousekeeping)
#include "tst_Housekeeping.moc"
