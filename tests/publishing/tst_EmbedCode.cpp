/*
 * Qt Test cases for the embed code built from a template: decoding template bytes into lines,
 * reading the template from a file, turning a site address into a prefix, filling the width,
 * height and base folder placeholders, and joining the filled lines. The helpers make UTF-16 bytes
 * for the decoding rows and one PublishResult of 320 by 240 that every fill test uses.
 */
#include <QtTest>

#include "TestMain.h"
#include "publishing/EmbedCode.h"

namespace {

QString s(const char* text) {
    return QString::fromUtf8(text);
}

// The encoder writes no byte-order mark by default, so the rows prepend the mark bytes themselves.
QByteArray utf16(const QString& text, QStringConverter::Encoding encoding) {
    QStringEncoder encoder(encoding);
    return encoder.encode(text);
}

// With this result the fill rows expect a width of 320, a height of 240 and a base folder of
// brelmusic/.
PublishResult publishOf320x240() {
    return MakePublishResult(s("/opt/brel/"), s("/srv/www/"), QSize(320, 240));
}

}  // namespace

class TestEmbedCode : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void templateLines_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        const QString text = s("<p>Müsik ♪</p>\n<i>x</i>\n");
        const QStringList both{s("<p>Müsik ♪</p>"), s("<i>x</i>")};
        QTest::newRow("UTF-8 without mark") << text.toUtf8() << both;
        QTest::newRow("UTF-8 with mark") << QByteArray("\xEF\xBB\xBF") + text.toUtf8() << both;
        QTest::newRow("UTF-16 LE with mark")
            << QByteArray("\xFF\xFE") + utf16(text, QStringConverter::Utf16LE) << both;
        QTest::newRow("UTF-16 BE with mark")
            << QByteArray("\xFE\xFF") + utf16(text, QStringConverter::Utf16BE) << both;
        // CR LF, a lone CR and a lone LF each end a line.
        QTest::newRow("CR LF, CR and LF")
            << QByteArray("a\r\nb\rc\nd") << QStringList{s("a"), s("b"), s("c"), s("d")};
        // Blank lines are kept as empty strings; the final line break adds no line, but the blank
        // line before it stays.
        QTest::newRow("blank lines kept")
            << QByteArray("a\n\nb\n\n") << QStringList{s("a"), QString(), s("b"), QString()};
        QTest::newRow("empty file") << QByteArray() << QStringList();
        // A template holding only the UTF-8 mark yields no lines.
        QTest::newRow("mark only") << QByteArray("\xEF\xBB\xBF") << QStringList();
    }
    void templateLines() {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        QCOMPARE(EmbedCode::TemplateLines(bytes), lines);
    }

    // ReadTemplate gives no value at all, rather than an empty list, for a missing path or a
    // folder.
    void readTemplateFromFile() {
        ScratchFolder dir;
        const QString path = dir.write(s("embed.htm"), "<a>\r\n<b>\r\n");
        QCOMPARE(EmbedCode::ReadTemplate(path), std::optional(QStringList{s("<a>"), s("<b>")}));
        QVERIFY(!EmbedCode::ReadTemplate(dir.path() + s("missing.htm")).has_value());
        QVERIFY(!EmbedCode::ReadTemplate(dir.path()).has_value());  // a folder
    }

    void addressPrefix_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("prefix");
        QTest::newRow("ends with slash") << s("http://example.com/") << s("http://example.com/");
        QTest::newRow("slash added")
            << s("http://example.com/music") << s("http://example.com/music/");
        QTest::newRow("blanks trimmed")
            << s("  http://example.com/m/ \t") << s("http://example.com/m/");
        // Blank text trims to empty and the slash is still added, giving just a slash.
        QTest::newRow("blanks only") << s("   ") << s("/");
        QTest::newRow("empty") << QString() << s("/");
    }
    void addressPrefix() {
        QFETCH(QString, address);
        QFETCH(QString, prefix);
        QCOMPARE(EmbedCode::AddressPrefix(address), prefix);
    }

    void fillLine_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("filled");
        // With an empty prefix the base folder stays the relative brelmusic/.
        QTest::newRow("all three") << s("%_SWF_WIDTH_%x%_SWF_HEIGHT_% %_SWF_BASE_FOLDER_%p.htm")
                                   << QString() << s("320x240 brelmusic/p.htm");
        QTest::newRow("with full path")
            << s("src=\"%_SWF_BASE_FOLDER_%player.htm\"") << s("http://example.com/")
            << s("src=\"http://example.com/brelmusic/player.htm\"");
        QTest::newRow("placeholder twice") << s("%_SWF_BASE_FOLDER_%|%_SWF_BASE_FOLDER_%")
                                           << QString() << s("brelmusic/|brelmusic/");
        // Placeholders are replaced only when spelled in capitals exactly.
        QTest::newRow("other case left alone")
            << s("%_swf_width_% %_SWF_Height_%") << QString() << s("%_swf_width_% %_SWF_Height_%");
        QTest::newRow("no placeholder") << s("<br>") << s("http://x/") << s("<br>");
    }
    void fillLine() {
        QFETCH(QString, line);
        QFETCH(QString, prefix);
        QFETCH(QString, filled);
        QCOMPARE(EmbedCode::FillLine(line, publishOf320x240(), prefix), filled);
    }

    // Build joins filled lines with single LF characters, keeps empty lines and adds no final line
    // break; no lines give an empty string.
    void buildJoinsFilledLines() {
        const QStringList lines{s("<div w=%_SWF_WIDTH_%>"), QString(), s("</div>")};
        QCOMPARE(EmbedCode::Build(lines, publishOf320x240(), QString()),
                 s("<div w=320>\n\n</div>"));
        QCOMPARE(EmbedCode::Build({}, publishOf320x240(), QString()), QString());
    }
};

BREL_TEST_GUILESS_MAIN(TestEmbedCode)
#include "tst_EmbedCode.moc"
