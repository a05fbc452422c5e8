/*
 * Tests for PlayerDocument, which loads a player XML file, reports its settings, captions, buttons
 * and albums to a view, and reads or writes single entries. Most tests copy a fixture or write XML
 * into a ScratchFolder and build a PlayerDocument over a RecordingView, which records each view
 * call as a string. Some also pass refuseToWrite as the writer. A test then either runs the full
 * LoadPlayerDocument path or sets the path with setDocumentPath and calls one reader or writer. It
 * checks the recorded calls, the file's bytes and the root children listed by
 * describeRootChildren.
 */
#include <QtTest>

#include <sys/resource.h>

#include "DocumentTestSupport.h"
#include "RecordingView.h"
#include "TestMain.h"
#include "document/PlayerDocument.h"

namespace {

QString s(const char* text) {
    return QString::fromUtf8(text);
}

// Builds an expected list of view calls or child descriptions, keeping the order of the literals,
// since most comparisons are order-sensitive.
QStringList lines(std::initializer_list<const char*> texts) {
    QStringList result;
    for (const char* text : texts) {
        result.append(s(text));
    }
    return result;
}

}  // namespace

class TestPlayerDocument : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Of the 12 root children, index 3 must still be the template's station and indices 4 onward
    // must be exactly these eight entries in this order.
    void firstLoadOfTemplateAppendsMissingEntriesInOrder() {
        ScratchFolder dir;
        const QString path = copyDocumentFixture(dir, s("template_bare.xml"));
        RecordingView view;
        PlayerDocument document(view);
        QVERIFY(document.LoadPlayerDocument(path));

        const QStringList children = describeRootChildren(path);
        QCOMPARE(children.size(), 12);
        QCOMPARE(children.mid(4),
                 lines({"config id=show_song_url value=no enable=no",
                        "caption id=c_song_url enable=no cdata:", "config id=play_start value=no",
                        "config id=play_mode value=all", "config id=volume value=30",
                        "config id=album_countsongs value=yes", "config id=album_sublist value=yes",
                        "config id=show_songtime value=yes"}));
        QVERIFY(children.at(3).startsWith(s("station name=Demo")));
        // The created purchase label is empty, so the label edit is empty, not the default.
        QVERIFY(view.calls.contains(s("caption c_song_url=")));
        QVERIFY(view.calls.contains(s("option show_song_url=no")));
        // The template's comment and declaration survive the rewrite.
        const QByteArray saved = readAll(path);
        QVERIFY(saved.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
        QVERIFY(saved.contains("<!-- A skin template from before"));

        // Once complete, loading writes nothing: a document that cannot save still loads.
        RecordingView again;
        // refuseToWrite fails any save, so this load passing with identical bytes shows a complete
        // document triggers no write at all.
        PlayerDocument readOnly(again, refuseToWrite);
        QVERIFY(readOnly.LoadPlayerDocument(path));
        QCOMPARE(readAll(path), saved);
    }

    // The expected list pins the whole order: clear first, then skin, 7 options, 14 captions, 3
    // buttons, and finally refresh, type and reset.
    void loadFillsEveryViewInOrder() {
        ScratchFolder dir;
        const QString path = copyDocumentFixture(dir, s("project.xml"));
        RecordingView view;
        PlayerDocument document(view);
        view.follow(document);
        QVERIFY(document.LoadPlayerDocument(path));
        QCOMPARE(document.documentPath(), path);
        QCOMPARE(view.calls,
                 lines({"clear", "skin PodRed", "option play_start=yes", "option play_mode=shuffle",
                        "option volume=75", "option album_countsongs=no", "option album_sublist=no",
                        "option show_songtime=no", "option show_song_url=yes",
                        "caption c_choose=Pick an album", "caption c_song_album=Album:",
                        "caption c_song_name=Song & title:", "caption c_song_author=By:",
                        "caption c_load=LOAD STATUS", "caption c_progess=Progress <b>",
                        "caption c_button_prev=", "caption c_button_play=Go",
                        "caption c_button_pause=Hold", "caption c_button_stop=Halt",
                        "caption c_button_next=Next", "caption c_button_loop=Loop",
                        "caption c_button_volume=Loudness", "caption c_song_url=Buy",
                        "button 1 Home http://example.com/ shown",
                        // "Yes" is not "yes": the button stays hidden.
                        "button 2 Shop http://example.com/shop hidden", "button 3 Blog  hidden",
                        "refresh", "type pod", "reset"}));
        // Album names come in document order and include an album with no songs.
        QCOMPARE(document.albumNames().value(), lines({"Rock", "Jazz", "Empty"}));
    }

    void loadRemovesSongCommentsAndNothingElse() {
        ScratchFolder dir;
        const QString path = copyDocumentFixture(dir, s("project.xml"));
        RecordingView view;
        PlayerDocument document(view);
        QVERIFY(document.LoadPlayerDocument(path));
        // The expected text is the fixture minus its one song comment element, and canonicalXml is
        // applied to both sides before comparing.
        QByteArray expected = readAll(fixturePath(s("document/project.xml")));
        expected.replace("<comment>written by an older version</comment>", "");
        QCOMPARE(canonicalXml(readAll(path)), canonicalXml(expected));
        // Loading is not an edit.
        QVERIFY(!view.calls.contains(s("changed")));
    }

    // Each row gives a fixture (empty means no file exists), the expected message, and the view
    // calls that must have happened before the failure.
    void loadFailures_data() {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("malformed")
            << s("malformed.xml") << s("Unable to open XML file") << QStringList();
        QTest::newRow("missing file") << s("") << s("Unable to open XML file") << QStringList();
        QTest::newRow("button id not a number")
            << s("button_not_a_number.xml") << s("'abc' is not a valid integer value")
            << lines({"button 1 One  shown"});
    }
    void loadFailures() {
        QFETCH(QString, fixture);
        QFETCH(QString, message);
        QFETCH(QStringList, calls);
        ScratchFolder dir;
        const QString path =
            fixture.isEmpty() ? dir.path() + s("mp3player.xml") : copyDocumentFixture(dir, fixture);
        const QByteArray before = readAll(path);
        RecordingView view;
        PlayerDocument document(view);
        const Result result = document.LoadPlayerDocument(path);
        QVERIFY(!result);
        QCOMPARE(result.message(), message);
        // A failed load must leave the file as it was, including not creating it in the
        // missing-file row.
        QCOMPARE(readAll(path), before);
        // Hidden files are counted too, so a temporary file left behind by a save attempt would
        // raise the count above 0 or 1.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(),
                 fixture.isEmpty() ? 0 : 1);
        // Views are cleared only once the file loaded; buttons before the bad one were shown.
        for (const QString& call : calls) {
            QVERIFY2(view.calls.contains(call), qPrintable(view.calls.join(QLatin1Char('\n'))));
        }
        // No refresh on any failure, and the view is touched exactly when a row expects calls;
        // only the bad button id row reaches the view, after button 1 was shown.
        QCOMPARE(view.calls.contains(s("refresh")), false);
        QCOMPARE(view.calls.isEmpty(), calls.isEmpty());
    }

    void deeplyNestedProjectIsRefusedUnsaved() {
        // 60,000 nested elements inside a station: saved with indentation, such a document
        // would have grown to gigabytes of tabs.
        ScratchFolder dir;
        // 60,000 times "<song>" (6 bytes) plus 60,000 times "</song>" (7 bytes) gives 780,000
        // bytes of input nested inside the station.
        const QByteArray deep =
            QByteArray("<song>").repeated(60000) + QByteArray("</song>").repeated(60000);
        const QString path =
            dir.write(s("mp3player.xml"),
                      "<?xml version=\"1.0\"?>\n<musicplayer type=\"pod\" id=\"a\">"
                      "<station name=\"A\">" +
                          deep + "</station></musicplayer>\n");
        const QByteArray before = readAll(path);
        RecordingView view;
        PlayerDocument document(view);
        // ru_maxrss is read as KiB, as the failure text says, so the 64 * 1024 bound allows at
        // most 64 MiB of peak growth during the refused load.
        struct rusage usage {};
        ::getrusage(RUSAGE_SELF, &usage);
        const long peakBefore = usage.ru_maxrss;
        const Result result = document.LoadPlayerDocument(path);
        QCOMPARE(result.message(), s("Unable to open XML file"));
        QCOMPARE(readAll(path), before);
        ::getrusage(RUSAGE_SELF, &usage);
        QVERIFY2(usage.ru_maxrss - peakBefore < 64 * 1024,
                 qPrintable(QString::number(usage.ru_maxrss - peakBefore) + s(" KiB more")));
        // The refusal happens before any view call, so nothing is cleared.
        QVERIFY(view.calls.isEmpty());
    }

    // Well-formed XML whose root is not the player's root fails with the same open message, is not
    // rewritten and reaches no view.
    void otherXmlIsNotAPlayerDocument() {
        ScratchFolder dir;
        const QByteArray other = "<?xml version=\"1.0\"?><language code=\"en\"/>";
        const QString path = dir.write(s("mp3player.xml"), other);
        RecordingView view;
        PlayerDocument document(view);
        QCOMPARE(document.LoadPlayerDocument(path).message(), s("Unable to open XML file"));
        QCOMPARE(readAll(path), other);
        QVERIFY(view.calls.isEmpty());
    }

    // The template needs entries appended, so this load must save; with refuseToWrite it reports
    // the save message, keeps the old bytes and never refreshes the view.
    void failedSaveDuringLoadIsReported() {
        ScratchFolder dir;
        const QString path = copyDocumentFixture(dir, s("template_bare.xml"));
        const QByteArray before = readAll(path);
        RecordingView view;
        PlayerDocument document(view, refuseToWrite);
        QCOMPARE(document.LoadPlayerDocument(path).message(), s("Error in saving XML file"));
        QCOMPARE(readAll(path), before);
        QVERIFY(!view.calls.contains(s("refresh")));
    }

    // Rows give the root entries, the value read for "volume" with default "30", and how the last
    // root child reads afterwards.
    void readConfigValue_data() {
        QTest::addColumn<QByteArray>("entries");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("lastChild");
        QTest::newRow("present") << QByteArray("<config id=\"volume\" value=\"55\"/>") << s("55")
                                 << s("config id=volume value=55");
        // "volumes" does not match "volume", so the read appends a volume config holding the
        // default 30 and returns it.
        QTest::newRow("missing is created with the default")
            << QByteArray("<config id=\"volumes\" value=\"1\"/>") << s("30")
            << s("config id=volume value=30");
        // An existing entry without a value attribute reads as empty, not as the default, and gets
        // no value attribute added.
        QTest::newRow("no value attribute reads empty")
            << QByteArray("<config id=\"volume\" enable=\"yes\"/>") << s("")
            << s("config id=volume enable=yes");
        // An id holding quotes and selector syntax is matched only as literal text, so the read
        // returns 8 from the real volume entry.
        QTest::newRow("id with a double quote")
            << QByteArray(
                   "<config id=\"x&quot;]|//*[&quot;\" value=\"q\"/><config id=\"volume\" "
                   "value=\"8\"/>")
            << s("8") << s("config id=volume value=8");
    }
    void readConfigValue() {
        QFETCH(QByteArray, entries);
        QFETCH(QString, expected);
        QFETCH(QString, lastChild);
        ScratchFolder dir;
        const QString path =
            dir.write(s("mp3player.xml"), "<musicplayer>" + entries + "</musicplayer>");
        RecordingView view;
        PlayerDocument document(view);
        // Only the path is set; the reader works on the file without a prior LoadPlayerDocument.
        document.setDocumentPath(path);
        const ResultOf<QString> value = document.ReadConfigValue(s("volume"), s("30"));
        QVERIFY(value.ok());
        QCOMPARE(value.value(), expected);
        QCOMPARE(describeRootChildren(path).last(), lastChild);
    }

    void idWithQuoteCannotBreakTheSelection() {
        ScratchFolder dir;
        const QString path =
            dir.write(s("mp3player.xml"),
                      "<musicplayer><caption id=\"a\"><![CDATA[A]]></caption>"
                      "<caption id='say \"hi\"'><![CDATA[quoted]]></caption></musicplayer>");
        RecordingView view;
        PlayerDocument document(view);
        document.setDocumentPath(path);
        // The id containing double quotes is found by exact comparison.
        QCOMPARE(document.ReadCaptionText(s("say \"hi\""), s("none")).value(), s("quoted"));
        // This id would select caption "a" if pasted into a selection expression; it matches
        // nothing, so the default "none" comes back.
        QCOMPARE(document.ReadCaptionText(s("a\"] | //caption[@id=\"a"), s("none")).value(),
                 s("none"));
    }

    // Row names describe the fixture's enable attribute: "YES" counts as yes, a padded yes does
    // not, and a bare enable without a value counts as enabled.
    void isEntryEnabled_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("config yes") << s("config") << s("play_start") << true;
        QTest::newRow("config YES") << s("config") << s("play_mode") << true;
        QTest::newRow("no enable attribute") << s("config") << s("volume") << false;
        QTest::newRow("padded yes") << s("config") << s("album_sublist") << false;
        QTest::newRow("config no") << s("config") << s("show_songtime") << false;
        QTest::newRow("flag without value") << s("config") << s("gui_comment") << true;
        // A missing entry and an unsupported kind such as station both read false with an ok
        // result.
        QTest::newRow("missing entry") << s("config") << s("gui_title") << false;
        QTest::newRow("caption") << s("caption") << s("c_choose") << true;
        QTest::newRow("button YES") << s("button") << s("1") << true;
        QTest::newRow("button no") << s("button") << s("3") << false;
        QTest::newRow("other kind") << s("station") << s("Rock") << false;
    }
    void isEntryEnabled() {
        QFETCH(QString, kind);
        QFETCH(QString, id);
        QFETCH(bool, enabled);
        ScratchFolder dir;
        RecordingView view;
        PlayerDocument document(view);
        document.setDocumentPath(copyDocumentFixture(dir, s("project.xml")));
        const ResultOf<bool> result = document.IsEntryEnabled(kind, id);
        QVERIFY(result.ok());
        QCOMPARE(result.value(), enabled);
    }

    // The options dialog shows the volume on a track bar: a volume that is no number stops the
    // load with the conversion message.
    void volumeMustBeANumber() {
        ScratchFolder dir;
        RecordingView view;
        PlayerDocument document(view);
        const Result loaded = document.LoadPlayerDocument(
            dir.write(s("mp3player.xml"),
                      "<musicplayer><config id=\"volume\" value=\"loud\"/></musicplayer>"));
        QVERIFY(!loaded);
        QCOMPARE(loaded.message(), s("'loud' is not a valid integer value"));
    }

    // Line n of the song list is element n of the album, the one the song commands act on.
    void songLinesFollowTheElements() {
        ScratchFolder dir;
        RecordingView view;
        PlayerDocument document(view);
        document.setDocumentPath(
            dir.write(s("mp3player.xml"),
                      "<musicplayer><station name=\"A\"><song><title>One</title></song><!-- c -->"
                      "<extra/><song><composer>x</composer></song><song><title>Four</title></song>"
                      "</station></musicplayer>"));
        // Every element child of the station gives a line, so <extra/> and the song without a
        // title give empty lines while the comment gives none.
        QCOMPARE(document.songTitles(0).value(), lines({"One", "", "", "Four"}));
        QCOMPARE(document.songFields(0, 3).value()->title, s("Four"));
    }

    void readersByPosition() {
        ScratchFolder dir;
        RecordingView view;
        PlayerDocument document(view);
        document.setDocumentPath(copyDocumentFixture(dir, s("project.xml")));
        QCOMPARE(document.albumNames().value(), lines({"Rock", "Jazz", "Empty"}));
        QCOMPARE(document.songTitles(0).value(), lines({"First", "Second"}));
        // Album 2 exists but has no songs; indices -1 and 3 fall outside the three albums and also
        // give an empty list rather than an error.
        QCOMPARE(document.songTitles(2).value(), QStringList());
        QCOMPARE(document.songTitles(-1).value(), QStringList());
        QCOMPARE(document.songTitles(3).value(), QStringList());

        const auto first = document.songFields(0, 0).value();
        QVERIFY(first.has_value());
        QCOMPARE(first->title, s("First"));
        QCOMPARE(first->composer, s("Band A"));
        QCOMPARE(first->file, s("radio/first.mp3"));
        QCOMPARE(first->artistpic, s("images/a.jpg"));
        QCOMPARE(first->songUrl, s("http://shop.example.com/1"));
        const auto second = document.songFields(0, 1).value();
        QVERIFY(second.has_value());
        // A missing composer element reads as a null QString.
        QCOMPARE(second->composer, QString());
        QCOMPARE(second->file, s("http://example.com/second.mp3"));
        // Out-of-range song or album indices give an ok result holding no fields.
        QVERIFY(!document.songFields(0, 2).value().has_value());
        QVERIFY(!document.songFields(-1, 0).value().has_value());
        QVERIFY(!document.songFields(2, 0).value().has_value());
        // Readers report nothing to the view.
        QVERIFY(view.calls.isEmpty());
    }

    void songWithoutTitleGivesNoFields() {
        ScratchFolder dir;
        RecordingView view;
        PlayerDocument document(view);
        document.setDocumentPath(
            dir.write(s("mp3player.xml"),
                      "<musicplayer><station name=\"A\"><song><file>radio/x.mp3</file></song>"
                      "</station></musicplayer>"));
        // A song without a title gives an ok result but no fields, even though it has a file.
        const auto fields = document.songFields(0, 0);
        QVERIFY(fields.ok());
        QVERIFY(!fields.value().has_value());
    }

    void songsAreCountedAsElementsOnly() {
        // A comment between songs must not shift which song a list line addresses.
        ScratchFolder dir;
        RecordingView view;
        PlayerDocument document(view);
        const QString path = dir.write(
            s("mp3player.xml"),
            "<musicplayer><station name=\"A\"><!-- first --><song><title>One</title></song>"
            "<?note x?><song><title>Two</title></song></station></musicplayer>");
        document.setDocumentPath(path);
        QCOMPARE(document.songFields(0, 1).value()->title, s("Two"));
        // Here 1 then 0 addresses the second song of the first album, as the titles afterwards
        // show.
        QVERIFY(
            document.WriteDocumentValue(s("Zwei"), s("song"), {}, 1, 0, s("title"), false).value());
        QCOMPARE(document.songTitles(0).value(), lines({"One", "Zwei"}));
        // The rewrite keeps the comment between songs in the file.
        QVERIFY(readAll(path).contains("<!-- first -->"));
    }

    void readersReportTheirLoadMessage() {
        ScratchFolder dir;
        RecordingView view;
        PlayerDocument document(view);
        document.setDocumentPath(dir.path() + s("mp3player.xml"));
        // LoadMessage::Read switches the failure text to the read message; without it the open
        // message is used.
        QCOMPARE(document.albumNames(LoadMessage::Read).message(), s("Unable to read XML file"));
        QCOMPARE(document.songTitles(0).message(), s("Unable to open XML file"));
        QCOMPARE(document.songFields(0, 0, LoadMessage::Read).message(),
                 s("Unable to read XML file"));
        QCOMPARE(document.ReadPlayerSettings().message(), s("Unable to open XML file"));
        QCOMPARE(document.IsEntryEnabled(s("config"), s("volume")).message(),
                 s("Unable to open XML file"));
    }

    void missingLabelReadsDefaultAndStaysMissing() {
        ScratchFolder dir;
        const QString path = copyDocumentFixture(dir, s("project.xml"));
        RecordingView view;
        PlayerDocument document(view);
        document.setDocumentPath(path);
        // Comments are removed first, and the snapshot is taken after that.
        QVERIFY(document.RemoveSongComments());
        const QByteArray before = readAll(path);
        // c_load is absent here, so the read returns the given default without creating the
        // caption.
        QCOMPARE(document.ReadCaptionText(s("c_load"), s("LOAD STATUS")).value(), s("LOAD STATUS"));
        const ResultOf<bool> write =
            document.WriteDocumentValue(s("Loading"), s("caption"), {}, -1, -1, s("c_load"), false);
        QVERIFY(write.ok());
        QVERIFY(!write.value());
        QCOMPARE(readAll(path), before);
        QVERIFY(view.calls.isEmpty());
    }

    void ensurePurchaseEntriesKeepsExistingOnes() {
        ScratchFolder dir;
        const QString path = dir.write(
            s("mp3player.xml"),
            "<musicplayer><caption id=\"c_song_url\">Buy</caption><config id=\"x\" value=\"1\"/>"
            "</musicplayer>");
        RecordingView view;
        PlayerDocument document(view);
        document.setDocumentPath(path);
        // The existing plain-text c_song_url caption is kept as it is; only the missing config is
        // appended after the existing children.
        QVERIFY(document.EnsurePurchaseEntries());
        QCOMPARE(describeRootChildren(path),
                 lines({"caption id=c_song_url text:Buy", "config id=x value=1",
                        "config id=show_song_url value=no enable=no"}));
    }

    void readPlayerSettingsOnItsOwn() {
        ScratchFolder dir;
        RecordingView view;
        PlayerDocument document(view);
        document.setDocumentPath(copyDocumentFixture(dir, s("project.xml")));
        QVERIFY(document.ReadPlayerSettings());
        // The 21 calls are the 7 options and 14 captions of the load sequence, from play_start
        // through c_song_url, without clear, skin or buttons.
        QCOMPARE(view.calls.size(), 21);
        QCOMPARE(view.calls.first(), s("option play_start=yes"));
        QCOMPARE(view.calls.last(), s("caption c_song_url=Buy"));
    }

    // A Latin-1 fixture is loaded, edited and saved, and must stay Latin-1 on disk while reading
    // back as proper Unicode.
    void latin1DocumentKeepsItsEncoding() {
        ScratchFolder dir;
        const QString path = copyDocumentFixture(dir, s("latin1.xml"));
        RecordingView view;
        PlayerDocument document(view);
        QVERIFY(document.LoadPlayerDocument(path));
        QVERIFY(view.calls.contains(s("skin Caf\u00e9")));
        QCOMPARE(document.albumNames().value(), QStringList{s("Ch\u00e2teau")});
        QVERIFY(
            document
                .WriteDocumentValue(s("Hiver \u00e0 Paris"), s("song"), {}, 0, 0, s("title"), false)
                .value());
        const QByteArray saved = readAll(path);
        // The declaration stays ISO-8859-1 and characters are stored as single Latin-1 bytes, both
        // in the edited title and in the untouched id.
        QVERIFY(saved.startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"));
        QVERIFY(saved.contains("<title>Hiver \xE0 Paris</title>"));
        QVERIFY(saved.contains("id=\"Caf\xE9\""));
        QCOMPARE(document.songTitles(0).value(), QStringList{s("Hiver \u00e0 Paris")});
    }
};

BREL_TEST_GUILESS_MAIN(TestPlayerDocument)
#include "tst_PlayerDocument.moc"
