/*
 * Tests PackProject and UnpackProject directly, without a window. A working folder packed into a
 * .ppl and unpacked elsewhere must give the same tree, including a non-ASCII file name and random
 * data. Each failure must return a fixed message. The failure tests also check what stays on disk:
 * a blocked save creates no target, an open with no file writes nothing into the working folder,
 * and a damaged archive changes nothing outside it.
 */
#include <QtTest>

#include "TestMain.h"
#include "ZipTestSupport.h"
#include "shell/ProjectContainer.h"

using namespace ZipTestSupport;

namespace {

// A working folder as a saved project holds it.
void writeProject(const ScratchFolder& dir, const QString& work) {
    // Mixes text, a 1 MiB random file under a Unicode name and files in subfolders, so the round
    // trip covers stored names, nesting and incompressible data.
    dir.write(work + QStringLiteral("mp3player.xml"), sampleText(4000));
    dir.write(work + QStringLiteral("mp3player.swf"), sampleText(2000));
    dir.write(work + QStringLiteral("musicplayer.htm"), "<html></html>");
    dir.write(work + QStringLiteral("radio/Ünïcødé ПЕСНЯ 歌.mp3"), randomBytes(1 << 20, 11));
    dir.write(work + QStringLiteral("images/cover.jpg"), randomBytes(30000, 12));
}

// treeOf keys are compared as relative paths such as work/..., so the working folder's own
// contents are dropped before the before-and-after comparison.
QMap<QString, QByteArray> treeOutside(const QString& root, const QString& excluded) {
    QMap<QString, QByteArray> tree = treeOf(root);
    tree.removeIf([&excluded](const auto& item) { return item.key().startsWith(excluded); });
    return tree;
}

}  // namespace

class TestProjectContainer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void saveThenOpenGivesTheSameFolder() {
        ScratchFolder dir;
        writeProject(dir, QStringLiteral("work/"));
        const QString target = dir.path() + QStringLiteral("My Project.ppl");
        const Result saved = PackProject(dir.path() + QStringLiteral("work/"), target);
        QVERIFY2(saved.ok(), qPrintable(saved.message()));
        const Result opened = UnpackProject(target, dir.path() + QStringLiteral("other/"));
        QVERIFY2(opened.ok(), qPrintable(opened.message()));
        QVERIFY(treeOf(dir.path() + QStringLiteral("other")) ==
                treeOf(dir.path() + QStringLiteral("work")));
    }

    void saveIntoImpossibleTargetFails() {
        ScratchFolder dir;
        writeProject(dir, QStringLiteral("work/"));
        // A regular file stands where the target's parent folder would have to be, so the target
        // cannot be created, and the file itself must stay untouched.
        const QString blocker = dir.write(QStringLiteral("not a folder"), "x");
        const QString target = blocker + QStringLiteral("/project.ppl");
        const Result saved = PackProject(dir.path() + QStringLiteral("work/"), target);
        QCOMPARE(saved.message(), QStringLiteral("Error in saving project"));
        QVERIFY(!QFileInfo::exists(target));
        QCOMPARE(readAll(blocker), QByteArray("x"));
    }

    void openWithoutFileFails_data() {
        QTest::addColumn<QString>("source");
        QTest::newRow("no such file") << QStringLiteral("gone.ppl");
        QTest::newRow("a folder") << QStringLiteral("folder.ppl");
    }
    void openWithoutFileFails() {
        QFETCH(QString, source);
        ScratchFolder dir;
        QVERIFY(QDir().mkpath(dir.path() + QStringLiteral("folder.ppl")));
        const QString work = dir.path() + QStringLiteral("work/");
        QVERIFY(QDir().mkpath(work));
        const Result opened = UnpackProject(dir.path() + source, work);
        QCOMPARE(opened.message(), QStringLiteral("Error in opening project"));
        QVERIFY(treeOf(work).isEmpty());
    }

    // Whatever is wrong with the file, the user hears "Incorrect project file" and nothing is
    // written outside the working folder.
    void openDamagedFileFails_data() {
        QTest::addColumn<QString>("damage");
        QTest::newRow("truncated") << QStringLiteral("truncate");
        QTest::newRow("data corrupted") << QStringLiteral("corrupt");
        QTest::newRow("not an archive") << QStringLiteral("text");
        QTest::newRow("empty file") << QStringLiteral("empty");
        QTest::newRow("entry outside the folder") << QStringLiteral("escape");
    }
    void openDamagedFileFails() {
        QFETCH(QString, damage);
        ScratchFolder dir;
        writeProject(dir, QStringLiteral("saved/"));
        const QString source = dir.path() + QStringLiteral("project.ppl");
        QVERIFY(PackProject(dir.path() + QStringLiteral("saved/"), source).ok());
        QByteArray bytes = readAll(source);
        if (damage == QStringLiteral("truncate")) {
            bytes.truncate(bytes.size() / 2);
        } else if (damage == QStringLiteral("corrupt")) {
            // Inverts every bit of 64 bytes starting at the middle, leaving the archive's head and
            // end intact.
            for (qsizetype i = bytes.size() / 2; i < bytes.size() / 2 + 64; ++i) {
                bytes[i] = char(~bytes[i]);
            }
        } else if (damage == QStringLiteral("text")) {
            bytes = "<musicplayer/>";
        } else if (damage == QStringLiteral("empty")) {
            bytes.clear();
        }
        if (damage == QStringLiteral("escape")) {
            // An entry named ../escaped.txt would land beside the working folder if unpacked as
            // named; the open must fail and nothing outside work/ may change.
            QVERIFY(writeArchive(source, {{"mp3player.xml", "x"}, {"../escaped.txt", "x"}}));
        } else {
            dir.write(QStringLiteral("project.ppl"), bytes);
        }
        const QString work = dir.path() + QStringLiteral("work/");
        QVERIFY(QDir().mkpath(work));
        // Snapshot taken after work/ exists, so only changes made by UnpackProject can differ.
        const auto before = treeOutside(dir.path(), QStringLiteral("work/"));
        const Result opened = UnpackProject(source, work);
        QCOMPARE(opened.message(), QStringLiteral("Incorrect project file"));
        QVERIFY(treeOutside(dir.path(), QStringLiteral("work/")) == before);
    }
};

BREL_TEST_GUILESS_MAIN(TestProjectContainer)
#include "tst_ProjectContainer.moc"
