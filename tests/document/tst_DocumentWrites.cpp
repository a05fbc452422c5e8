/*
 * Tests PlayerDocument::WriteDocumentValue against a real file on disk. Each data row names one
 * write into kBase, the exact text change expected in the saved file, and the view calls and
 * signals expected, which a RecordingView following the document records. The remaining cases
 * cover a missing or unusable path, malformed XML, a writer that refuses every save, and a real
 * atomic save that fails. Each of these checks that the file keeps its bytes and that no call
 * reports a change.
 */
#include <QtTest>

#include "DocumentTestSupport.h"
#include "RecordingView.h"
#include "TestMain.h"
#include "document/PlayerDocument.h"

namespace {

// Short helper so the many UTF-8 literals in the data rows stay on one line.
QString s(const char* text) {
    return QString::fromUtf8(text);
}

// Every kind of entry WriteDocumentValue reaches, including entries whose attributes are not in
// the usual order and a song that still carries a comment.
const QByteArray kBase =
    "<?xml version=\"1.0\"?>\n"
    "<musicplayer type=\"mini\" id=\"Blue\">\n"
    "  <config id=\"play_mode\" value=\"all\" enable=\"yes\"/>\n"
    "  <config id=\"volume\" enable=\"yes\" value=\"30\"/>\n"
    "  <caption id=\"c_choose\"><![CDATA[Choose]]></caption>\n"
    "  <caption id=\"c_song_name\">Title:</caption>\n"
    "  <caption id=\"c_button_play\" enable=\"no\"/>\n"
    "  <button id=\"1\" text=\"Home\" link=\"http://a/\" display=\"yes\"/>\n"
    "  <button id=\"2\" text=\"Shop\" link=\"http://b/\" display=\"no\"/>\n"
    "  <button id=\"3\" text=\"Blog\"/>\n"
    "  <station name=\"Rock\">\n"
    "    <song><title>R1</title><composer>C1</composer><comment>old</comment></song>\n"
    "    <song><title>R2</title><file>radio/r2.mp3</file></song>\n"
    "  </station>\n"
    "  <station name=\"Jazz\"><song><title>J1</title></song></station>\n"
    "  <station name=\"Pop\"/>\n"
    "</musicplayer>\n";

// The arguments of WriteDocumentValue in call order. songIndex is -1 for kinds other than song.
// ownerIndex is the 0-based station for station and song rows and the button id for button rows.
// field is the attribute, song child or caption id. onElement is true for station, button and
// config rows and false for caption and song rows.
struct Write {
    QString value;
    QString kind;
    QString configId;
    int songIndex;
    int ownerIndex;
    QString field;
    bool onElement;
};

}  // namespace

// Lets Write serve as a QTest data column.
Q_DECLARE_METATYPE(Write)

class TestDocumentWrites : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void writeDocumentValue_data() {
        QTest::addColumn<Write>("write");
        // The expected file is kBase with `from` replaced by `to`; an empty `from` means the
        // file must stay byte for byte as it was.
        QTest::addColumn<QByteArray>("from");
        QTest::addColumn<QByteArray>("to");
        QTest::addColumn<QStringList>("calls");
        // The single call a write makes when it touches neither the album nor the song list.
        const QStringList changed{s("changed")};
        const QStringList none;

        // Renaming a station announces albumRenamed with its index before the view's changed.
        QTest::newRow("station first")
            << Write{s("Metal"), s("station"), {}, -1, 0, s("name"), true}
            << QByteArray("name=\"Rock\"") << QByteArray("name=\"Metal\"")
            << QStringList{s("album renamed 0"), s("changed")};
        QTest::newRow("station third")
            << Write{s("Indie"), s("station"), {}, -1, 2, s("name"), true}
            << QByteArray("name=\"Pop\"") << QByteArray("name=\"Indie\"")
            << QStringList{s("album renamed 2"), s("changed")};
        // Stations are indexed 0 to 2, so -1 and 3 write nothing and make no call.
        QTest::newRow("station -1") << Write{s("X"), s("station"), {}, -1, -1, s("name"), true}
                                    << QByteArray() << QByteArray() << none;
        QTest::newRow("station past end") << Write{s("X"), s("station"), {}, -1, 3, s("name"), true}
                                          << QByteArray() << QByteArray() << none;

        // ownerIndex 2 picks the button with id 2 (Shop); 0 and 4 fall outside the three buttons.
        QTest::newRow("button text")
            << Write{s("Store"), s("button"), {}, -1, 2, s("text"), true}
            << QByteArray("text=\"Shop\"") << QByteArray("text=\"Store\"") << changed;
        QTest::newRow("button link")
            << Write{s("http://c/"), s("button"), {}, -1, 2, s("link"), true}
            << QByteArray("link=\"http://b/\"") << QByteArray("link=\"http://c/\"") << changed;
        QTest::newRow("button display")
            << Write{s("yes"), s("button"), {}, -1, 2, s("display"), true}
            << QByteArray("display=\"no\"") << QByteArray("display=\"yes\"") << changed;
        // A field other than link or display is written to the text attribute.
        QTest::newRow("button other field goes to the text")
            << Write{s("Hi"), s("button"), {}, -1, 1, s("enable"), true}
            << QByteArray("text=\"Home\"") << QByteArray("text=\"Hi\"") << changed;
        // Button 3 has no display attribute, so one is added after its text.
        QTest::newRow("button short of attributes gets the one named")
            << Write{s("yes"), s("button"), {}, -1, 3, s("display"), true}
            << QByteArray("text=\"Blog\"/>") << QByteArray("text=\"Blog\" display=\"yes\"/>")
            << changed;
        QTest::newRow("button 0") << Write{s("X"), s("button"), {}, -1, 0, s("text"), true}
                                  << QByteArray() << QByteArray() << none;
        QTest::newRow("button 4") << Write{s("X"), s("button"), {}, -1, 4, s("text"), true}
                                  << QByteArray() << QByteArray() << none;

        // The value is replaced in place; the order of the other attributes and the enable flag
        // stay as they were.
        QTest::newRow("config id,value,enable")
            << Write{s("shuffle"), s("config"), s("play_mode"), -1, -1, s("value"), true}
            << QByteArray("value=\"all\"") << QByteArray("value=\"shuffle\"") << changed;
        QTest::newRow("config id,enable,value keeps its support flag")
            << Write{s("80"), s("config"), s("volume"), -1, -1, s("value"), true}
            << QByteArray("enable=\"yes\" value=\"30\"")
            << QByteArray("enable=\"yes\" value=\"80\"") << changed;
        // A config id not in the file is added as a new element at the end of the root.
        QTest::newRow("config missing is appended")
            << Write{s("yes"), s("config"), s("play_start"), -1, -1, s("value"), true}
            << QByteArray("</musicplayer>")
            << QByteArray("<config id=\"play_start\" value=\"yes\"/></musicplayer>") << changed;

        // A caption keeps its kind of content: CDATA stays CDATA and plain text stays escaped
        // text, so "&" becomes "&amp;".
        QTest::newRow("caption CDATA stays CDATA")
            << Write{s("Pick"), s("caption"), {}, -1, -1, s("c_choose"), false}
            << QByteArray("<![CDATA[Choose]]>") << QByteArray("<![CDATA[Pick]]>") << changed;
        QTest::newRow("caption text stays text")
            << Write{s("Name & title"), s("caption"), {}, -1, -1, s("c_song_name"), false}
            << QByteArray(">Title:<") << QByteArray(">Name &amp; title<") << changed;
        // A caption with no content gets its text as CDATA.
        QTest::newRow("caption without content gets CDATA")
            << Write{s("Go"), s("caption"), {}, -1, -1, s("c_button_play"), false}
            << QByteArray("enable=\"no\"/>") << QByteArray("enable=\"no\"><![CDATA[Go]]></caption>")
            << changed;
        // A missing caption is not created, unlike a missing config.
        QTest::newRow("caption missing")
            << Write{s("X"), s("caption"), {}, -1, -1, s("c_load"), false} << QByteArray()
            << QByteArray() << none;

        // A song write announces songChanged as album/song: 0/1 is R2, the second song of Rock.
        QTest::newRow("song title updates the song list")
            << Write{s("Two"), s("song"), {}, 1, 0, s("title"), false}
            << QByteArray("<title>R2</title>") << QByteArray("<title>Two</title>")
            << QStringList{s("song changed 0/1"), s("changed")};
        // The song's comment element is removed in the same save as the new composer.
        QTest::newRow("song field drops the comment in the same save")
            << Write{s("C9"), s("song"), {}, 0, 0, s("composer"), false}
            << QByteArray("<composer>C1</composer><comment>old</comment>")
            << QByteArray("<composer>C9</composer>")
            << QStringList{s("song changed 0/0"), s("changed")};
        // A song child that is missing is appended after the existing ones; 1/0 is J1, Jazz's only
        // song.
        QTest::newRow("song field missing is appended")
            << Write{s("images/j.jpg"), s("song"), {}, 0, 1, s("artistpic"), false}
            << QByteArray("<title>J1</title>")
            << QByteArray("<title>J1</title><artistpic>images/j.jpg</artistpic>")
            << QStringList{s("song changed 1/0"), s("changed")};
        // An empty value leaves the element in place with no content.
        QTest::newRow("song field emptied")
            << Write{{}, s("song"), {}, 1, 0, s("file"), false}
            << QByteArray("<file>radio/r2.mp3</file>") << QByteArray("<file/>")
            << QStringList{s("song changed 0/1"), s("changed")};
        // The literal is split so \x01 is not read together with B as one hex escape; both 0x01
        // and 0x0B are dropped, so "A\x01B\x0b" is written as "AB".
        QTest::newRow("control characters are not written")
            << Write{s("A\x01"
                       "B\x0b"),
                     s("song"),
                     {},
                     0,
                     1,
                     s("title"),
                     false}
            << QByteArray("<title>J1</title>") << QByteArray("<title>AB</title>")
            << QStringList{s("song changed 1/0"), s("changed")};
        // Rows that must change nothing: negative indexes, song 2 of Rock's two, Pop with no
        // songs, a field that cannot be an element name, and a song write marked as on an element.
        QTest::newRow("song -1") << Write{s("X"), s("song"), {}, -1, 0, s("title"), false}
                                 << QByteArray() << QByteArray() << none;
        QTest::newRow("album -1") << Write{s("X"), s("song"), {}, 0, -1, s("title"), false}
                                  << QByteArray() << QByteArray() << none;
        QTest::newRow("song past end") << Write{s("X"), s("song"), {}, 2, 0, s("title"), false}
                                       << QByteArray() << QByteArray() << none;
        QTest::newRow("album without songs")
            << Write{s("X"), s("song"), {}, 0, 2, s("title"), false} << QByteArray() << QByteArray()
            << none;
        QTest::newRow("field that is no element name")
            << Write{s("X"), s("song"), {}, 0, 0, s("a b"), false} << QByteArray() << QByteArray()
            << none;
        QTest::newRow("song kind on an element")
            << Write{s("X"), s("song"), {}, 0, 0, s("title"), true} << QByteArray() << QByteArray()
            << none;
    }
    // Every row must return ok; the value is true exactly when the row expects a change.
    void writeDocumentValue() {
        QFETCH(Write, write);
        QFETCH(QByteArray, from);
        QFETCH(QByteArray, to);
        QFETCH(QStringList, calls);
        ScratchFolder dir;
        const QString path = dir.write(QStringLiteral("mp3player.xml"), kBase);
        RecordingView view;
        PlayerDocument document(view);
        view.follow(document);
        // The document works only on the file at this path; each case sets it before writing.
        document.setDocumentPath(path);

        const ResultOf<bool> result =
            document.WriteDocumentValue(write.value, write.kind, write.configId, write.songIndex,
                                        write.ownerIndex, write.field, write.onElement);
        QVERIFY(result.ok());
        QCOMPARE(view.calls, calls);
        QCOMPARE(result.value(), !from.isEmpty());
        if (from.isEmpty()) {
            QCOMPARE(readAll(path), kBase);
        } else {
            // Guards against a mistyped from, which would make replace do nothing and the
            // comparison pass by itself.
            QVERIFY(kBase.contains(from));
            QByteArray expected = kBase;
            expected.replace(from, to);
            // Both sides go through canonicalXml, so layout differences do not fail the test; the
            // declaration is checked separately.
            QCOMPARE(QString::fromUtf8(canonicalXml(readAll(path))),
                     QString::fromUtf8(canonicalXml(expected)));
            QVERIFY(readAll(path).startsWith("<?xml version=\"1.0\"?>"));
        }
        // The atomic save leaves nothing but the document behind.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
                 QStringList{QStringLiteral("mp3player.xml")});
    }

    // Three unusable paths: empty, a file that was never written, and a folder. Each returns ok
    // with false, makes no call, and creates nothing in the folder.
    void noFileMeansNothingHappens() {
        ScratchFolder dir;
        RecordingView view;
        PlayerDocument document(view);
        for (const QString& path :
             QStringList{QString(), dir.path() + QStringLiteral("mp3player.xml"), dir.path()}) {
            document.setDocumentPath(path);
            const ResultOf<bool> result =
                document.WriteDocumentValue(QStringLiteral("X"), QStringLiteral("station"), {}, -1,
                                            0, QStringLiteral("name"), true);
            QVERIFY(result.ok());
            QVERIFY(!result.value());
        }
        QVERIFY(view.calls.isEmpty());
        QVERIFY(QDir(dir.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    }

    // The station element is never closed, so loading fails with the reported message and the file
    // stays byte for byte.
    void malformedFileIsReportedAndKept() {
        ScratchFolder dir;
        const QByteArray broken = "<musicplayer><station name=\"A\"></musicplayer>";
        const QString path = dir.write(QStringLiteral("mp3player.xml"), broken);
        RecordingView view;
        PlayerDocument document(view);
        document.setDocumentPath(path);
        const ResultOf<bool> result =
            document.WriteDocumentValue(QStringLiteral("X"), QStringLiteral("station"), {}, -1, 0,
                                        QStringLiteral("name"), true);
        QCOMPARE(result.message(), QStringLiteral("Unable to open XML file"));
        QCOMPARE(readAll(path), broken);
        QVERIFY(view.calls.isEmpty());
    }

    void failedSaveIsReportedAndChangesNothing() {
        ScratchFolder dir;
        const QString path = dir.write(QStringLiteral("mp3player.xml"), kBase);
        RecordingView view;
        // refuseToWrite replaces the real writer, so the save fails after the change was made in
        // memory.
        PlayerDocument document(view, refuseToWrite);
        document.setDocumentPath(path);
        const ResultOf<bool> result =
            document.WriteDocumentValue(QStringLiteral("Two"), QStringLiteral("song"), {}, 1, 0,
                                        QStringLiteral("title"), false);
        QVERIFY(!result.ok());
        QCOMPARE(result.message(), QStringLiteral("Error in saving XML file"));
        QCOMPARE(readAll(path), kBase);
        // Neither the list nor the modified flag may claim a change the file does not hold.
        QVERIFY(view.calls.isEmpty());
    }

    void folderReplacedByAFileFailsTheRealSave() {
        // Between load and save the folder turns into a plain file; the write cannot create its
        // temporary file there, whoever runs the test.
        ScratchFolder dir;
        const QString folder = dir.path() + QStringLiteral("Work");
        const QString path = dir.write(QStringLiteral("Work/mp3player.xml"), kBase);
        RecordingView view;
        // The writer runs at save time: it moves the folder aside, puts a plain file at its name,
        // then hands over to the real writeFileAtomically, which must fail.
        PlayerDocument document(view, [&](const QString& target, const QByteArray& bytes) {
            QDir().rename(folder, folder + QStringLiteral(".moved"));
            QFile blocker(folder);
            blocker.open(QIODevice::WriteOnly);
            blocker.close();
            return writeFileAtomically(target, bytes);
        });
        document.setDocumentPath(path);
        const ResultOf<bool> result =
            document.WriteDocumentValue(QStringLiteral("Indie"), QStringLiteral("station"), {}, -1,
                                        2, QStringLiteral("name"), true);
        QCOMPARE(result.message(), QStringLiteral("Error in saving XML file"));
        // The original document survives unchanged inside the moved folder.
        QCOMPARE(readAll(folder + QStringLiteral(".moved/mp3player.xml")), kBase);
        QVERIFY(QFileInfo(folder).isFile());
        QVERIFY(view.calls.isEmpty());
    }
};

BREL_TEST_GUILESS_MAIN(TestDocumentWrites)
#include "tst_DocumentWrites.moc"
