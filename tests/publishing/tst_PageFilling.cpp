/*
 * Checks FillPage, which reads a template file, replaces the width, height and base-folder
 * placeholders and writes the result to a target path, reporting through a Result. The rows cover
 * raw bytes, repeated and differently cased placeholders, and empty and non-ASCII base folders.
 * Other tests show that an existing page is replaced completely, and that a failure leaves an
 * older page as it was and gives a fixed message.
 */
#include <QtTest>

#include "TestMain.h"
#include "publishing/PageFilling.h"

class TestPageFilling : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fillsEveryOccurrenceCaseSensitively_data() {
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<QString>("base");
        QTest::addColumn<QByteArray>("expected");
        // Bytes that are not valid UTF-8 and CR LF line ends must pass through untouched.
        const QByteArray raw("<p>\xe9t\xe9</p>\r\n\x00end", 18);
        QTest::newRow("no placeholders") << raw << QString() << raw;
        QTest::newRow("all three")
            << QByteArray("w=%_SWF_WIDTH_% h=%_SWF_HEIGHT_% b=%_SWF_BASE_FOLDER_%x")
            << QStringLiteral("brelmusic/") << QByteArray("w=320 h=240 b=brelmusic/x");
        QTest::newRow("width twice")
            << QByteArray("%_SWF_WIDTH_%|%_SWF_WIDTH_%") << QString() << QByteArray("320|320");
        // Only the upper-case spelling is a placeholder; other spellings pass through unchanged.
        QTest::newRow("lower case kept") << QByteArray("%_swf_width_% %_SWF_Height_%") << QString()
                                         << QByteArray("%_swf_width_% %_SWF_Height_%");
        QTest::newRow("empty base") << QByteArray("src=\"%_SWF_BASE_FOLDER_%player.htm\"")
                                    << QString() << QByteArray("src=\"player.htm\"");
        // The base folder is written as UTF-8, so `ü` becomes the two bytes C3 BC.
        QTest::newRow("non-ascii base") << QByteArray("%_SWF_BASE_FOLDER_%")
                                        << QStringLiteral("müsik/") << QByteArray("m\xc3\xbcsik/");
    }
    void fillsEveryOccurrenceCaseSensitively() {
        QFETCH(QByteArray, page);
        QFETCH(QString, base);
        QFETCH(QByteArray, expected);
        ScratchFolder dir;
        const QString templ = dir.write(QStringLiteral("files/publish_page.htm"), page);
        const QString target = dir.path() + QStringLiteral("musicplayer.htm");
        // Each row fills with 320 by 240; only the base folder and the page change between rows.
        const Result result = FillPage(templ, target, 320, 240, base);
        QVERIFY2(result.ok(), qPrintable(result.message()));
        QCOMPARE(readAll(target), expected);
        QCOMPARE(readAll(templ), page);  // the template itself is never changed
    }

    // The old page is 5000 bytes and the result is 7, so the exact comparison proves that no tail
    // of the old content survives. The count of two files, template and page, shows that nothing
    // else is left in the folder.
    void replacesAnExistingPageCompletely() {
        ScratchFolder dir;
        const QString templ = dir.write(QStringLiteral("t.htm"), "short %_SWF_HEIGHT_%");
        const QString target = dir.write(QStringLiteral("page.htm"), QByteArray(5000, 'x'));
        QVERIFY(FillPage(templ, target, 1, 2, {}).ok());
        QCOMPARE(readAll(target), QByteArray("short 2"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 2);  // no temporary file left
    }

    void failsWhenThePageCannotBeMade_data() {
        QTest::addColumn<bool>("templateMissing");
        QTest::addColumn<bool>("targetUnderFile");
        QTest::newRow("missing template") << true << false;
        QTest::newRow("target folder is a file") << false << true;
    }
    // The `blocker` file makes `blocker/page.htm` impossible to create, because its parent is a
    // file. Either failure gives the same message naming publish_page.htm, whatever the files in
    // the test are called.
    void failsWhenThePageCannotBeMade() {
        QFETCH(bool, templateMissing);
        QFETCH(bool, targetUnderFile);
        ScratchFolder dir;
        const QString templ = templateMissing ? dir.path() + QStringLiteral("none.htm")
                                              : dir.write(QStringLiteral("t.htm"), "x");
        const QString blocker = dir.write(QStringLiteral("blocker"), "file");
        const QString target = targetUnderFile ? blocker + QStringLiteral("/page.htm")
                                               : dir.write(QStringLiteral("old.htm"), "old page");
        const Result result = FillPage(templ, target, 1, 2, {});
        QVERIFY(!result.ok());
        QCOMPARE(result.message(), QStringLiteral("Cannot modify publish_page.htm file"));
        if (!targetUnderFile) {
            // A page from an earlier run is not passed off as a freshly made one.
            QCOMPARE(readAll(target), QByteArray("old page"));
        }
    }
};

BREL_TEST_GUILESS_MAIN(TestPageFilling)
#include "tst_PageFilling.moc"
