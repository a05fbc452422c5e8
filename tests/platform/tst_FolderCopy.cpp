/*
 * Checks CopyFolderTree and LiesWithinFolder on real folders in a scratch directory. The copy
 * tests cover hidden files, empty folders, non-ASCII names, replaced read-only files, kept
 * unrelated files, skipped dangling links and linked folders that are not followed. The refusal
 * rows and the LiesWithinFolder rows check that a destination is judged by where it really lies,
 * through dots and links, not by its text.
 */
#include <QtTest>

#include "TestMain.h"
#include "platform/FolderCopy.h"

class TestFolderCopy : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The source is given with a trailing slash, and the destination's parents a/b do not exist
    // yet, so the copy must create them.
    void copiesWholeTreeIncludingHiddenFiles() {
        ScratchFolder dir;
        dir.write(QStringLiteral("src/mp3player.swf"), "movie");
        dir.write(QStringLiteral("src/.hidden"), "h");
        dir.write(QStringLiteral("src/radio/deep/ünï.mp3"), "song");
        QDir().mkpath(dir.path() + QStringLiteral("src/images"));
        QVERIFY(CopyFolderTree(dir.path() + QStringLiteral("src/"),
                               dir.path() + QStringLiteral("a/b/dst/")));
        const QString dst = dir.path() + QStringLiteral("a/b/dst/");
        QCOMPARE(filesBelow(dst), filesBelow(dir.path() + QStringLiteral("src/")));
        QCOMPARE(readAll(dst + QStringLiteral("radio/deep/ünï.mp3")), QByteArray("song"));
        // The empty images folder must arrive too; it is checked directly.
        QVERIFY(QDir(dst + QStringLiteral("images")).exists());
    }

    void overwritesAndDeletesNothing() {
        ScratchFolder dir;
        dir.write(QStringLiteral("src/mp3player.xml"), "new");
        // The existing file is longer and read-only. The result must be exactly "new", so the file
        // is replaced, not written over in place with the tail of the old text left behind.
        const QString readOnly = dir.write(QStringLiteral("dst/mp3player.xml"), "old and longer");
        QFile::setPermissions(readOnly, QFile::ReadOwner);
        dir.write(QStringLiteral("dst/radio/keep.mp3"), "keep");
        QVERIFY(
            CopyFolderTree(dir.path() + QStringLiteral("src"), dir.path() + QStringLiteral("dst")));
        QCOMPARE(readAll(dir.path() + QStringLiteral("dst/mp3player.xml")), QByteArray("new"));
        // A destination file with no counterpart in the source stays untouched.
        QCOMPARE(readAll(dir.path() + QStringLiteral("dst/radio/keep.mp3")), QByteArray("keep"));
    }

    void skipsWhatCannotBeCopied() {
        ScratchFolder dir;
        dir.write(QStringLiteral("src/a.txt"), "a");
        dir.write(QStringLiteral("src/z.txt"), "z");
        // A dangling link cannot be read; the rest of the tree is copied all the same.
        QVERIFY(QFile::link(dir.path() + QStringLiteral("nowhere"),
                            dir.path() + QStringLiteral("src/broken")));
        // The copy still reports success although the dangling link was not copied.
        QVERIFY(
            CopyFolderTree(dir.path() + QStringLiteral("src"), dir.path() + QStringLiteral("dst")));
        QCOMPARE(filesBelow(dir.path() + QStringLiteral("dst")),
                 (QStringList{QStringLiteral("a.txt"), QStringLiteral("z.txt")}));
    }

    // A link to an outside folder and a link back to the source are both left out, so the copy
    // neither brings in outside files nor recurses without end.
    void doesNotFollowLinkedFolders() {
        ScratchFolder dir;
        dir.write(QStringLiteral("src/a.txt"), "a");
        dir.write(QStringLiteral("elsewhere/secret.txt"), "s");
        QVERIFY(QFile::link(dir.path() + QStringLiteral("elsewhere"),
                            dir.path() + QStringLiteral("src/link")));
        QVERIFY(QFile::link(dir.path() + QStringLiteral("src"),
                            dir.path() + QStringLiteral("src/loop")));
        QVERIFY(
            CopyFolderTree(dir.path() + QStringLiteral("src"), dir.path() + QStringLiteral("dst")));
        QCOMPARE(filesBelow(dir.path() + QStringLiteral("dst")),
                 QStringList{QStringLiteral("a.txt")});
    }

    // Each row names a destination that is the source itself or lies below it: by text, by '..' or
    // through a link to the source.
    void refusesDestinationInsideSource_data() {
        QTest::addColumn<QString>("destination");
        QTest::newRow("same") << QStringLiteral("src");
        QTest::newRow("inside") << QStringLiteral("src/sub/copy");
        QTest::newRow("inside by dots") << QStringLiteral("other/../src/copy");
        QTest::newRow("inside through a link") << QStringLiteral("linkToSrc/copy");
    }
    void refusesDestinationInsideSource() {
        QFETCH(QString, destination);
        ScratchFolder dir;
        dir.write(QStringLiteral("src/a.txt"), "a");
        QDir().mkpath(dir.path() + QStringLiteral("other"));
        QVERIFY(QFile::link(dir.path() + QStringLiteral("src"),
                            dir.path() + QStringLiteral("linkToSrc")));
        // A refused copy must also leave the source as it was, with nothing written into it.
        QVERIFY(!CopyFolderTree(dir.path() + QStringLiteral("src"), dir.path() + destination));
        QCOMPARE(filesBelow(dir.path() + QStringLiteral("src")),
                 QStringList{QStringLiteral("a.txt")});
    }

    void liesWithinFolder_data() {
        QTest::addColumn<QString>("path");  // relative to the scratch folder unless absolute
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("within");
        QTest::newRow("itself") << QStringLiteral("src/") << QStringLiteral("src") << true;
        QTest::newRow("below, not yet made")
            << QStringLiteral("src/a/b") << QStringLiteral("src/") << true;
        // A textual prefix is not enough: srcx begins with src but is a different folder.
        QTest::newRow("sibling sharing a prefix")
            << QStringLiteral("srcx") << QStringLiteral("src") << false;
        // An empty path means the scratch folder itself, which is the parent of src and so not
        // within it.
        QTest::newRow("parent") << QString() << QStringLiteral("src") << false;
        QTest::newRow("anything within the root")
            << QStringLiteral("src") << QStringLiteral("/") << true;
        // A folder that does not exist contains nothing, even when the path begins with its name.
        QTest::newRow("missing folder")
            << QStringLiteral("none/a") << QStringLiteral("none") << false;
    }
    void liesWithinFolder() {
        QFETCH(QString, path);
        QFETCH(QString, folder);
        QFETCH(bool, within);
        ScratchFolder dir;
        QVERIFY(QDir().mkpath(dir.path() + QStringLiteral("src")));
        // Absolute rows such as "/" are used as they stand; other rows are joined to the scratch
        // path.
        const auto full = [&dir](const QString& p) {
            return QDir::isAbsolutePath(p) ? p : dir.path() + p;
        };
        QCOMPARE(LiesWithinFolder(full(path), full(folder)), within);
    }
};

BREL_TEST_GUILESS_MAIN(TestFolderCopy)
#include "tst_FolderCopy.moc"
