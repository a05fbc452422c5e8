/*
 * Tests ReadSkinLayout, which reads the type, width and height from a skin descriptor's root, and
 * LayoutInteger, which turns such text into an int or an error message. Width and height come back
 * as raw optional strings, so number checks happen only in LayoutInteger.
 */
#include <QtTest>

#include "TestMain.h"
#include "document/SkinLayout.h"

class TestSkinLayout : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Width " 300" and height "2a" are returned unchanged, blank and letter included.
    void readsRootAttributes() {
        ScratchFolder dir;
        const QString path = dir.write(
            QStringLiteral("mp3player.xml"),
            R"(<?xml version="1.0"?><musicplayer type="pod" id="x" width=" 300" height="2a"/>)");
        const ResultOf<SkinLayout> read = ReadSkinLayout(path);
        QVERIFY(read.ok());
        const SkinLayout& layout = read.value();
        QCOMPARE(layout.type, QStringLiteral("pod"));
        QCOMPARE(layout.width, std::optional<QString>(QStringLiteral(" 300")));
        QCOMPARE(layout.height, std::optional<QString>(QStringLiteral("2a")));
    }

    // An attribute that is present but empty gives an empty string, an absent one gives no value,
    // and a missing type reads as an empty QString.
    void missingAttributesHaveNoValue() {
        ScratchFolder dir;
        const QString path = dir.write(QStringLiteral("mp3player.xml"),
                                       "<musicplayer width=\"\"><config/></musicplayer>");
        const ResultOf<SkinLayout> read = ReadSkinLayout(path);
        QVERIFY(read.ok());
        const SkinLayout& layout = read.value();
        QCOMPARE(layout.type, QString());
        QCOMPARE(layout.width, std::optional<QString>(QString()));
        QVERIFY(!layout.height.has_value());
    }

    // A path with no file behind it must fail with a non-empty message.
    void unreadableFileFails() {
        ScratchFolder dir;
        const ResultOf<SkinLayout> result = ReadSkinLayout(dir.path() + QStringLiteral("none.xml"));
        QVERIFY(!result.ok());
        QVERIFY(!result.message().isEmpty());
    }

    // Surrounding blanks and a leading minus are accepted. A unit suffix, a decimal point, an
    // empty string and a number beyond the int range (99999999999 exceeds 2147483647) are
    // rejected.
    void layoutInteger_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("value");
        QTest::newRow("plain") << QStringLiteral("580") << true << 580;
        QTest::newRow("blanks") << QStringLiteral(" 42 ") << true << 42;
        QTest::newRow("sign") << QStringLiteral("-7") << true << -7;
        QTest::newRow("empty") << QString() << false << 0;
        QTest::newRow("unit") << QStringLiteral("300px") << false << 0;
        QTest::newRow("fraction") << QStringLiteral("300.5") << false << 0;
        QTest::newRow("too big") << QStringLiteral("99999999999") << false << 0;
    }
    // For rejected text the message quotes the text itself, e.g. "'300px' is not a valid integer
    // value".
    void layoutInteger() {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(int, value);
        const ResultOf<int> result = LayoutInteger(text);
        QCOMPARE(result.ok(), valid);
        if (valid) {
            QCOMPARE(result.value(), value);
        } else {
            QCOMPARE(result.message(),
                     QStringLiteral("'%1' is not a valid integer value").arg(text));
        }
    }
};

BREL_TEST_GUILESS_MAIN(TestSkinLayout)
#include "tst_SkinLayout.moc"
