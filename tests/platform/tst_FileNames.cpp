/*
 * Checks FileNames. sameName compares names without regard to case, non-ASCII letters included.
 * findEntry and resolve find an entry, or a whole relative path, under a root by that comparison
 * and return the spelling found on disk.
 */
#include <QtTest>

#include "TestMain.h"
#include "platform/FileNames.h"

class TestFileNames : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sameName_data() {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("same");
        QTest::newRow("ascii") << QStringLiteral("Track.MP3") << QStringLiteral("track.mp3") << true;
        QTest::newRow("umlaut") << QStringLiteral("ÜBER.mp3") << QStringLiteral("über.mp3") << true;
        QTest::newRow("cyrillic") << QStringLiteral("ПЕСНЯ") << QStringLiteral("песня") << true;
        QTest::newRow("different") << QStringLiteral("a.mp3") << QStringLiteral("b.mp3") << false;
        // A name that is a prefix of the other is not the same name.
        QTest::newRow("prefix") << QStringLiteral("a.mp3") << QStringLiteral("a.mp") << false;
    }
    void sameName() {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, same);
        QCOMPARE(FileNames::sameName(a, b), same);
    }

    void findsEntriesWithoutCase() {
        ScratchFolder dir;
        dir.write(QStringLiteral("Skins/Blue/mp3player.xml"), "x");
        dir.write(QStringLiteral("radio/Track.MP3"), "x");
        QCOMPARE(FileNames::findEntry(dir.path(), QStringLiteral("skins")), QStringLiteral("Skins"));
        QCOMPARE(FileNames::findEntry(dir.path(), QStringLiteral("Skins")), QStringLiteral("Skins"));
        // No match gives an empty string.
        QCOMPARE(FileNames::findEntry(dir.path(), QStringLiteral("images")), QString());
        // resolve folds case at every path component and returns the root plus the on-disk
        // spelling; a missing final component gives an empty string.
        QCOMPARE(FileNames::resolve(dir.path(), QStringLiteral("RADIO/track.mp3")),
                 dir.path() + QStringLiteral("radio/Track.MP3"));
        QCOMPARE(FileNames::resolve(dir.path(), QStringLiteral("skins/blue/MP3PLAYER.XML")),
                 dir.path() + QStringLiteral("Skins/Blue/mp3player.xml"));
        QCOMPARE(FileNames::resolve(dir.path(), QStringLiteral("radio/missing.mp3")), QString());
    }

    // Needs a case-sensitive file system to hold both folders. When several entries fold to the
    // same name, the one spelled exactly as asked wins.
    void exactMatchWinsOverFoldedOne() {
        ScratchFolder dir;
        dir.write(QStringLiteral("images/a"), "x");
        dir.write(QStringLiteral("Images/a"), "x");
        QCOMPARE(FileNames::findEntry(dir.path(), QStringLiteral("Images")), QStringLiteral("Images"));
        QCOMPARE(FileNames::findEntry(dir.path(), QStringLiteral("images")), QStringLiteral("images"));
    }
};

BREL_TEST_GUILESS_MAIN(TestFileNames)
#include "tst_FileNames.moc"
