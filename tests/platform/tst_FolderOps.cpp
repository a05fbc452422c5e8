/*
 * Checks ClearFolder and FirstMatch. ClearFolder must remove every entry, hidden and nested ones
 * included, and keep the folder itself. It must delete links without touching their targets and
 * never delete through a folder that is itself a link, whether or not the path ends in a
 * separator. FirstMatch must return the full path of the first top-level file matching a mask,
 * without regard to case, in directory listing order.
 */
#include <QtTest>

#include "TestMain.h"
#include "platform/FolderOps.h"

class TestFolderOps : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void clearFolderEmptiesButKeepsFolder() {
        ScratchFolder dir;
        dir.write(QStringLiteral("Work/mp3player.xml"), "x");
        dir.write(QStringLiteral("Work/.hidden"), "x");
        dir.write(QStringLiteral("Work/radio/deep/a.mp3"), "x");
        QDir().mkpath(dir.path() + QStringLiteral("Work/images"));
        const QString work = dir.path() + QStringLiteral("Work/");
        ClearFolder(work);
        QVERIFY(QDir(work).exists());
        // The Hidden and System flags make sure dot-files and special entries would also be
        // counted.
        QVERIFY(QDir(work).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System |
                                   QDir::NoDotAndDotDot));
    }

    void clearFolderRemovesLinksWithoutFollowing() {
        ScratchFolder dir;
        const QString outside = dir.write(QStringLiteral("outside/keep.txt"), "keep");
        dir.write(QStringLiteral("Work/a.txt"), "x");
        const QString work = dir.path() + QStringLiteral("Work/");
        // A link inside the folder points at a folder outside it; only the link may go.
        QVERIFY(QFile::link(dir.path() + QStringLiteral("outside"), work + QStringLiteral("link")));
        ClearFolder(work);
        QVERIFY(QFile::exists(outside));
        QVERIFY(QDir(work).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System |
                                   QDir::NoDotAndDotDot));
    }

    void clearFolderNeverEntersALinkedFolder_data() {
        QTest::addColumn<QString>("given");  // how the caller names the linked folder
        QTest::newRow("plain path") << QStringLiteral("Scratch");
        // With a trailing separator, the path resolves through the link to its target, so this row
        // checks that the link is not entered even then.
        QTest::newRow("with trailing separator") << QStringLiteral("Scratch/");
    }
    void clearFolderNeverEntersALinkedFolder() {
        // Another user made the folder a link to the victim's documents before we cleared it.
        QFETCH(QString, given);
        ScratchFolder dir;
        const QString thesis = dir.write(QStringLiteral("docs/thesis/chapter1.txt"), "ch1");
        const QString taxes = dir.write(QStringLiteral("docs/taxes.pdf"), "pdf");
        QVERIFY(QFile::link(dir.path() + QStringLiteral("docs"),
                            dir.path() + QStringLiteral("Scratch")));
        // Both files in the link target must survive; whether the link itself remains is not
        // checked.
        ClearFolder(dir.path() + given);
        QCOMPARE(readAll(thesis), QByteArray("ch1"));
        QCOMPARE(readAll(taxes), QByteArray("pdf"));
    }

    void firstMatch_data() {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("expected");
        QTest::newRow("one") << QStringList{QStringLiteral("mp3player.xml"),
                                            QStringLiteral("a.swf")}
                             << QStringLiteral("*.xml") << QStringLiteral("mp3player.xml");
        // Mask matching ignores case: *.xml finds PLAYER.XML.
        QTest::newRow("upper case") << QStringList{QStringLiteral("PLAYER.XML")}
                                    << QStringLiteral("*.xml") << QStringLiteral("PLAYER.XML");
        QTest::newRow("none") << QStringList{QStringLiteral("a.swf")} << QStringLiteral("*.xml")
                              << QString();
        // Only the top level is searched; a match in a subfolder gives an empty string.
        QTest::newRow("not in subfolder")
            << QStringList{QStringLiteral("radio/a.xml")} << QStringLiteral("*.xml") << QString();
    }
    void firstMatch() {
        QFETCH(QStringList, files);
        QFETCH(QString, mask);
        QFETCH(QString, expected);
        ScratchFolder dir;
        for (const QString& f : files) {
            dir.write(f, "x");
        }
        // An empty expectation means no match, which FirstMatch must report as an empty string,
        // not as the bare folder path.
        QCOMPARE(FirstMatch(dir.path(), mask),
                 expected.isEmpty() ? QString() : dir.path() + expected);
    }

    void firstMatchFollowsListingOrder() {
        ScratchFolder dir;
        for (int i = 0; i < 5; ++i) {
            dir.write(QStringLiteral("doc%1.xml").arg(i), "x");
        }
        // The expected answer is the first file QDirIterator yields for the same mask, so the test
        // holds whatever order the file system lists entries in; nothing is sorted by name.
        QDirIterator it(dir.path(), {QStringLiteral("*.xml")}, QDir::Files);
        it.next();
        QCOMPARE(FirstMatch(dir.path(), QStringLiteral("*.xml")), dir.path() + it.fileName());
    }
};

BREL_TEST_GUILESS_MAIN(TestFolderOps)
#include "tst_FolderOps.moc"
