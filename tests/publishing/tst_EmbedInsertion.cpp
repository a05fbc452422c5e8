/*
 * Qt Test cases for putting the embed code into a user's web page at a marker symbol: decoding
 * page bytes into lines, splitting the lines at the first symbol, writing the page back in the
 * encoding it was read in, filling the embed template from an installation folder, and naming and
 * writing the finished page. DecodePage, Split and PageBytes are checked as a chain, because
 * outside the inserted code the bytes written must equal the bytes read. The symbol is taken from
 * PublishNames, so the rows build their pages around the same text the code searches for.
 */
#include <QStringEncoder>
#include <QtTest>

#include "TestEnvironment.h"
#include "TestMain.h"
#include "publishing/EmbedInsertion.h"

using namespace EmbedInsertion;

namespace {

QString s(const char* text) {
    return QString::fromUtf8(text);
}

const QString kSymbol = PublishNames::kEmbedSymbol;

// The encoder writes no byte-order mark by default, so rows prepend the mark bytes themselves.
QByteArray utf16(const QString& text, QStringConverter::Encoding encoding) {
    QStringEncoder encoder(encoding);
    return encoder.encode(text);
}

}  // namespace

class TestEmbedInsertion : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void pageLines_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        // The page's lines end in CR LF here, unlike the LF lines of the template tests.
        const QString text = s("<p>Müsik ♪</p>\r\n<i>x</i>\r\n");
        const QStringList both{s("<p>Müsik ♪</p>"), s("<i>x</i>")};
        QTest::newRow("UTF-8 without mark") << text.toUtf8() << both;
        QTest::newRow("UTF-8 with mark") << QByteArray("\xEF\xBB\xBF") + text.toUtf8() << both;
        QTest::newRow("UTF-16 LE with mark")
            << QByteArray("\xFF\xFE") + utf16(text, QStringConverter::Utf16LE) << both;
        QTest::newRow("UTF-16 BE with mark")
            << QByteArray("\xFE\xFF") + utf16(text, QStringConverter::Utf16BE) << both;
        // Bytes that are not UTF-8 are read as 8-bit text, each byte becoming the character with
        // the same code.
        QTest::newRow("8-bit page keeps every byte")
            << QByteArray("<p>caf\xE9 \xA9</p>\n") << QStringList{s("<p>café ©</p>")};
        QTest::newRow("CR LF, CR, LF and blank lines")
            << QByteArray("a\r\nb\rc\n\nd")
            << QStringList{s("a"), s("b"), s("c"), QString(), s("d")};
        QTest::newRow("empty page") << QByteArray() << QStringList();
    }
    void pageLines() {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        QCOMPARE(PageLines(bytes), lines);
    }

    void split_data() {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QStringList>("upper");
        QTest::addColumn<QStringList>("lower");
        const QStringList head{s("<html>"), s("<body>")};
        const QStringList tail{s("</body>"), s("</html>")};
        // The symbol is removed and its line is cut there: upper ends with the text before it and
        // lower starts with the text after, here both empty.
        QTest::newRow("symbol alone on its line")
            << head + QStringList{kSymbol} + tail << true << head + QStringList{QString()}
            << QStringList{QString()} + tail;
        // The text around the symbol stays on the two halves of the cut line.
        QTest::newRow("text before and after on the same line")
            << QStringList{s("<p>Listen: ") + kSymbol + s(" enjoy</p>")} << true
            << QStringList{s("<p>Listen: ")} << QStringList{s(" enjoy</p>")};
        // A spelling of the symbol in other letter case is still found.
        QTest::newRow("symbol in capitals")
            << QStringList{s("a"), s("x{BRELLIN_DURUD_Ridad_PLAYER}y"), s("b")} << true
            << QStringList{s("a"), s("x")} << QStringList{s("y"), s("b")};
        // Only the first occurrence is cut out; a later one on the same line stays in lower.
        QTest::newRow("first of two on a line is replaced, the second stays")
            << QStringList{s("a") + kSymbol + s("b") + kSymbol} << true << QStringList{s("a")}
            << QStringList{s("b") + kSymbol};
        // Lines after the first match go to lower untouched, symbols included.
        QTest::newRow("later lines with the symbol stay in order")
            << QStringList{kSymbol, s("x") + kSymbol + s("y"), s("z")} << true
            << QStringList{QString()} << QStringList{QString(), s("x") + kSymbol + s("y"), s("z")};
        // Without the symbol every line is in upper and lower is empty.
        QTest::newRow("no symbol") << head << false << head << QStringList();
        // Text that is only part of the symbol does not count as it.
        QTest::newRow("partial symbol is no symbol")
            << QStringList{s("{brellin_durud_ridad_player")} << false
            << QStringList{s("{brellin_durud_ridad_player")} << QStringList();
    }
    void split() {
        QFETCH(QStringList, lines);
        QFETCH(bool, found);
        QFETCH(QStringList, upper);
        QFETCH(QStringList, lower);
        // ContainsSymbol and Split must agree on whether the symbol is there.
        QCOMPARE(ContainsSymbol(lines, kSymbol), found);
        const SplitPage page = Split(lines, kSymbol);
        QCOMPARE(page.found, found);
        QCOMPARE(page.upper, upper);
        QCOMPARE(page.lower, lower);
    }

    // The page is written back in the encoding it was read in: outside the inserted code every
    // byte stays as it was (the page's lines end in CR LF, as the finished page's do).
    void pageIsWrittenBackAsItWasRead_data() {
        QTest::addColumn<QByteArray>("before");  // the page's bytes up to the symbol
        QTest::addColumn<QByteArray>("after");   // and after it
        QTest::addColumn<QByteArray>("mark");    // byte-order mark of the page
        QTest::addColumn<QString>("encoding");
        // Each row is an 8-bit or UTF-8 page; outside the inserted lines the output must repeat
        // the input byte for byte.
        QTest::newRow("Latin-1 declared")
            << QByteArray("<meta charset=\"ISO-8859-1\">\r\n<p>caf\xE9 ")
            << QByteArray(" d\xE9j\xE0</p>\r\n") << QByteArray() << s("latin1");
        // The quote bytes of the 8-bit page must come back as the same single bytes.
        QTest::newRow("Windows-1252 declared, quotes")
            << QByteArray(
                   "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">"
                   "\r\n<p>\x93hi\x94 ")
            << QByteArray("</p>\r\n") << QByteArray() << s("latin1");
        QTest::newRow("8-bit without declaration")
            << QByteArray("<p>na\xEFve ") << QByteArray(" \xFC</p>\r\n") << QByteArray()
            << s("latin1");
        QTest::newRow("UTF-8 without mark")
            << QByteArray("<p>caf\xC3\xA9 ") << QByteArray(" \xE2\x99\xAA</p>\r\n") << QByteArray()
            << s("utf8");
        QTest::newRow("UTF-8 with mark") << QByteArray("<p>caf\xC3\xA9 ") << QByteArray("</p>\r\n")
                                         << QByteArray("\xEF\xBB\xBF") << s("utf8");
    }
    void pageIsWrittenBackAsItWasRead() {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        QFETCH(QByteArray, mark);
        // The page is the mark, the bytes before, the symbol in UTF-8 and the bytes after.
        const QByteArray page = mark + before + kSymbol.toUtf8() + after;
        const PageText text = DecodePage(page);
        // DecodePage records whether a mark was present, so that PageBytes writes it again.
        QCOMPARE(text.encoding.byteOrderMark, !mark.isEmpty());
        const QByteArray bytes =
            PageBytes(Split(text, kSymbol), {s("<iframe src=\"x\"></iframe>")});
        // The inserted lines go between the two halves, each ending in CR LF, so the line that
        // held the symbol is broken in two.
        QCOMPARE(bytes, mark + before + "\r\n<iframe src=\"x\"></iframe>\r\n" + after);
    }

    void utf16PageStaysUtf16() {
        const QString page = s("<p>\u00e9\u266a ") + kSymbol + s(" \u00fc</p>\r\n");
        // WriteBom makes the encoder emit the UTF-16 LE mark, so the page must be detected as
        // UTF-16 LE with a mark.
        QStringEncoder utf16(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
        const PageText text = DecodePage(utf16(page));
        QCOMPARE(text.encoding, (PageEncoding{QStringConverter::Utf16LE, true}));
        QStringEncoder expected(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
        // The page is written back as UTF-16 LE with its mark, and the inserted line gets CR LF
        // endings like the page's.
        QCOMPARE(PageBytes(Split(text, kSymbol), {s("<embed>")}),
                 QByteArray(expected(s("<p>\u00e9\u266a \r\n<embed>\r\n \u00fc</p>\r\n"))));
    }

    void embedLinesFillTheTemplateWithTheBaseFolder() {
        ScratchFolder dir;
        // The template is read from files/embed_page_nojs.htm below the installation folder passed
        // first to MakePublishResult.
        dir.write(s("inst/files/embed_page_nojs.htm"),
                  "<object w=\"%_SWF_WIDTH_%\" h=\"%_SWF_HEIGHT_%\">\r\n"
                  "<param src=\"%_SWF_BASE_FOLDER_%mp3player.swf\"/></object>\r\n");
        const PublishResult result =
            MakePublishResult(dir.path() + s("inst/"), dir.path() + s("pub/"), QSize(320, 240));
        // The template's CR LF endings are dropped and every placeholder is filled, the base
        // folder with no prefix.
        QCOMPARE(EmbedLines(result),
                 QStringList({s("<object w=\"320\" h=\"240\">"),
                              s("<param src=\"brelmusic/mp3player.swf\"/></object>")}));
        const PublishResult missing =
            MakePublishResult(dir.path() + s("none/"), dir.path() + s("pub/"), QSize(320, 240));
        // Without the template file EmbedLines gives no value.
        QVERIFY(!EmbedLines(missing).has_value());
    }

    void nameExtensionAndPreview_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<bool>("preview");
        // PageName takes the text after the last slash, backslash or drive colon; the extension
        // keeps its dot and case, and preview is allowed here for .HTML and .htm but not for .php,
        // .asp or no extension.
        QTest::newRow("upper-case .HTML")
            << s("C:\\site\\Page.HTML") << s("Page.HTML") << s(".HTML") << true;
        QTest::newRow(".htm") << s("/srv/a.b/index.htm") << s("index.htm") << s(".htm") << true;
        QTest::newRow(".php") << s("/srv/www/shop.php") << s("shop.php") << s(".php") << false;
        QTest::newRow("drive colon") << s("c:page.asp") << s("page.asp") << s(".asp") << false;
        // The dot in the folder a.b is not taken as the page's extension.
        QTest::newRow("no extension") << s("/srv/a.b/page") << s("page") << QString() << false;
    }
    void nameExtensionAndPreview() {
        QFETCH(QString, path);
        QFETCH(QString, name);
        QFETCH(QString, extension);
        QFETCH(bool, preview);
        QCOMPARE(PageName(path), name);
        QCOMPARE(PageExtension(PageName(path)), extension);
        QCOMPARE(CanPreview(PageExtension(PageName(path))), preview);
    }

    // An earlier, longer file is replaced completely, so no tail of the old bytes remains.
    void writePageReplacesAnEarlierResult() {
        ScratchFolder dir;
        dir.write(s("pub/page.htm"), "old result, longer than the new one");
        QVERIFY(WritePage(dir.path() + s("pub"), s("page.htm"), "new").ok());
        QCOMPARE(readAll(dir.path() + s("pub/page.htm")), QByteArray("new"));
    }

    void writePageFailureLeavesFilesAlone() {
        ScratchFolder dir;
        dir.write(s("file"), "a regular file");
        // A regular file stands where the page's folder is needed, so the write fails and the
        // message names the page.
        const Result underFile = WritePage(dir.path() + s("file/pub/"), s("page.htm"), "x");
        QVERIFY(!underFile.ok());
        QVERIFY(underFile.message().contains(s("page.htm")));
        // A folder of the page's name cannot be replaced by the page; its content survives.
        dir.write(s("pub/page.htm/keep.txt"), "kept");
        QVERIFY(!WritePage(dir.path() + s("pub/"), s("page.htm"), "x").ok());
        QCOMPARE(readAll(dir.path() + s("pub/page.htm/keep.txt")), QByteArray("kept"));
        // An empty folder path also fails.
        QVERIFY(!WritePage(QString(), s("page.htm"), "x").ok());
    }
};

BREL_TEST_GUILESS_MAIN(TestEmbedInsertion)
#include "tst_EmbedInsertion.moc"
