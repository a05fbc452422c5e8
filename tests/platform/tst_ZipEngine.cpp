/*
 * Packs and unpacks zip archives through ZipEngine and checks the results against the expected
 * trees, zipinfo's per-entry methods and Info-ZIP's own unzip and zip tools. The refusal tests use
 * archives built byte by byte with ZipTestSupport's writeArchive, an archive with a falsified
 * size, and archives from an external bomb-making script. Every refusal must leave the target
 * folder empty and everything around it unchanged. The pack tests also check that a failed pack
 * leaves no partial or temporary file and keeps any previous archive. Trees are compared as maps
 * from relative path to file bytes.
 */
#include <QtTest>

#include <sys/stat.h>
#include <sys/types.h>

#include "TestMain.h"
#include "ZipTestSupport.h"
#include "platform/ZipEngine.h"

using namespace ZipTestSupport;

namespace {

// Mixes Latin letters with diacritics, Cyrillic and CJK to check that a name survives packing and
// unpacking. It is compared only through the unpacked tree, because zipinfo may print it escaped.
const QString kUnicodeName = QStringLiteral("radio/Ünïcødé ПЕСНЯ 歌.mp3");

// A project-like tree with every kind of file the packer must carry: hidden files and
// folders, an empty file, random data, text spanning several chunks, and data that turns
// from incompressible to compressible and back inside one file.
void writeSampleTree(const ScratchFolder& dir, const QString& root) {
    // Each sample tree holds dot-named files and folders, a file nested four folders deep, and
    // large files of both random and text data.
    dir.write(root + QStringLiteral("mp3player.xml"), sampleText(3000));
    dir.write(root + QStringLiteral(".hidden"), "h");
    dir.write(root + QStringLiteral(".config/settings.ini"), "[Settings]\n");
    dir.write(root + QStringLiteral("radio/deep/er/empty.mp3"), QByteArray());
    dir.write(root + QStringLiteral("radio/one MB.mp3"), randomBytes(1 << 20, 1));
    dir.write(root + kUnicodeName, randomBytes(1000, 2));
    dir.write(root + QStringLiteral("images/mixed.bin"),
              randomBytes(1 << 20, 3) + sampleText(1536 * 1024) + randomBytes(512 * 1024, 4));
    dir.write(root + QStringLiteral("notes/long.txt"), sampleText(2560 * 1024));
}

// Gives the method zipinfo is expected to report for an entry. A level outside 0..9 falls back to
// 3, so 42 becomes 3 and gives "defN". Level 0, and any file named empty.mp3, give "stor". Levels
// 8 and 9 give "defX", and every other level gives "defN".
QString expectedMethod(int level, const QString& name) {
    level = level >= 0 && level <= 9 ? level : 3;
    if (level == 0 || name.endsWith(QStringLiteral("empty.mp3"))) {
        return QStringLiteral("stor");
    }
    return level >= 8 ? QStringLiteral("defX") : QStringLiteral("defN");
}

// Everything below `root` except the folder `excluded`, to prove nothing was written there.
QMap<QString, QByteArray> treeOutside(const QString& root, const QString& excluded) {
    // Keys are paths relative to root, so passing "work/" drops every entry of that folder and
    // keeps everything else for a before-and-after comparison.
    QMap<QString, QByteArray> tree = treeOf(root);
    tree.removeIf([&excluded](const auto& item) { return item.key().startsWith(excluded); });
    return tree;
}

bool isEmptyFolder(const QString& path) {
    // Hidden and system entries count as well, so a leftover dot file such as a hidden temporary
    // file makes the folder count as not empty.
    return QDir(path).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System |
                              QDir::NoDotAndDotDot);
}

}  // namespace

class TestZipEngine : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Covers level 3 both with and without skipping incompressible data, level 0 (which stores),
    // level 9, and an out-of-range 42 that is expected to behave like level 3.
    void roundTripKeepsEveryByte_data() {
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("skipIncompressible");
        QTest::newRow("level 3") << 3 << true;
        QTest::newRow("level 3, every chunk searched") << 3 << false;
        QTest::newRow("level 0 stores") << 0 << true;
        QTest::newRow("level 9") << 9 << true;
        QTest::newRow("level out of range is 3") << 42 << true;
    }
    void roundTripKeepsEveryByte() {
        QFETCH(int, level);
        QFETCH(bool, skipIncompressible);
        ScratchFolder dir;
        writeSampleTree(dir, QStringLiteral("src/"));
        const QString src = dir.path() + QStringLiteral("src");
        // The expected tree is read before the links and the pipe are added. The key comparison
        // below therefore requires that all three are left out of the archive.
        const auto expected = treeOf(src);
        // Links and special files are not project files: neither followed nor packed.
        QVERIFY(
            QFile::link(src + QStringLiteral("/mp3player.xml"), src + QStringLiteral("/a link")));
        // A link to a folder must not be followed either, or the radio files would appear twice
        // under "folder link".
        QVERIFY(QFile::link(src + QStringLiteral("/radio"), src + QStringLiteral("/folder link")));
        // mkfifo returns 0 when it has made the named pipe, here with mode 0600.
        QCOMPARE(::mkfifo(QFile::encodeName(src + QStringLiteral("/pipe")).constData(), 0600), 0);

        const QString archive = dir.path() + QStringLiteral("project.ppl");
        ZipEngine::PackOptions options;
        options.level = level;
        options.skipIncompressible = skipIncompressible;
        const Result packed = ZipEngine::writeArchive(ZipEngine::listFiles(src), archive, options);
        QVERIFY2(packed.ok(), qPrintable(packed.message()));

        // Info-ZIP's unzip -t checks every entry's data and CRC on its own, so the archive must be
        // valid for other tools and not only for ZipEngine.
        const ToolRun test = runTool(QStringLiteral("unzip"), {QStringLiteral("-t"), archive});
        QVERIFY2(test.exitCode == 0, qPrintable(test.output));

        const Result unpacked = ZipEngine::unpack(archive, dir.path() + QStringLiteral("dst"));
        QVERIFY2(unpacked.ok(), qPrintable(unpacked.message()));
        const auto actual = treeOf(dir.path() + QStringLiteral("dst"));
        QCOMPARE(actual.keys(), expected.keys());
        // The key lists are compared first so that a failure shows the differing paths. The map
        // comparison then checks every byte.
        QVERIFY(actual == expected);

        const auto methods = methodsOf(archive);
        // One method per expected file, so the entry count must match the file count of the tree.
        QCOMPARE(methods.size(), expected.size());
        for (auto it = methods.cbegin(); it != methods.cend(); ++it) {
            if (it.key() != kUnicodeName) {  // zipinfo may print it escaped
                QVERIFY2(expected.contains(it.key()), qPrintable(it.key()));
                QCOMPARE(it.value(), expectedMethod(level, it.key()));
            }
        }
    }

    // Unpacks an archive made by Info-ZIP's zip at level 3, recursing into "." with src passed to
    // runTool. The names are then relative to src and must unpack to the same tree.
    void infoZipArchiveUnpacks() {
        ScratchFolder dir;
        dir.write(QStringLiteral("src/mp3player.xml"), sampleText(5000));
        dir.write(QStringLiteral("src/.hidden"), "h");
        dir.write(QStringLiteral("src/radio/deep/a.mp3"), randomBytes(200000, 5));
        dir.write(QStringLiteral("src/images/empty.jpg"), QByteArray());
        // Info-ZIP on Linux stores such a name as UTF-8 bytes without the UTF-8 flag.
        dir.write(QStringLiteral("src/radio/Ünï ПЕСНЯ.mp3"), randomBytes(3000, 6));
        const QString src = dir.path() + QStringLiteral("src");
        const QString archive = dir.path() + QStringLiteral("infozip.zip");
        const ToolRun zip = runTool(QStringLiteral("zip"),
                                    {QStringLiteral("-3"), QStringLiteral("-r"),
                                     QStringLiteral("-q"), archive, QStringLiteral(".")},
                                    src);
        QVERIFY2(zip.exitCode == 0, qPrintable(zip.output));
        const Result unpacked = ZipEngine::unpack(archive, dir.path() + QStringLiteral("dst"));
        QVERIFY2(unpacked.ok(), qPrintable(unpacked.message()));
        QVERIFY(treeOf(dir.path() + QStringLiteral("dst")) == treeOf(src));
    }

    // Names flagged UTF-8 are UTF-8; unflagged names are UTF-8 when they are valid UTF-8 (as
    // Info-ZIP on Linux writes them) and CP437 otherwise (as older Windows tools write them).
    void namesDecodeByFlagOrContent() {
        ScratchFolder dir;
        const QString archive = dir.path() + QStringLiteral("names.zip");
        // The first name is not valid UTF-8, while the second is the UTF-8 encoding of "Ünï.txt".
        // Both must come out as the names listed below.
        QVERIFY(writeArchive(archive, {{"\x81"
                                        "ber.txt",
                                        "cp437", 0, false, true},
                                       {"\xc3\x9cn\xc3\xaf.txt", "utf-8", 0, false, false}}));
        const Result unpacked = ZipEngine::unpack(archive, dir.path() + QStringLiteral("dst"));
        QVERIFY2(unpacked.ok(), qPrintable(unpacked.message()));
        // QMap keys come back sorted by code unit, so "Ünï.txt" (U+00DC) sorts before "über.txt"
        // (U+00FC).
        QCOMPARE(treeOf(dir.path() + QStringLiteral("dst")).keys(),
                 (QStringList{QStringLiteral("Ünï.txt"), QStringLiteral("über.txt")}));
    }

    // Each row adds one unsafe entry after a harmless first entry. The mode carries the Unix file
    // type bits with the permissions, and for a link the data is the link's target. followUp adds
    // a further entry, used in the row that writes a file through the link just declared.
    void unsafeArchiveIsRefusedWhole_data() {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<quint32>("mode");
        QTest::addColumn<bool>("encrypted");
        QTest::addColumn<QByteArray>("followUp");  // an entry after the unsafe one
        const quint32 file = S_IFREG | 0644;
        const quint32 link = S_IFLNK | 0777;
        // Built from the temporary folder, so that the end of the test can check no absolute.txt
        // appeared there.
        const QByteArray absolute = QFile::encodeName(QDir::tempPath()) + "/absolute.txt";
        QTest::newRow("absolute path")
            << absolute << QByteArray("x") << file << false << QByteArray();
        QTest::newRow("parent") << QByteArray("../x.txt") << QByteArray("x") << file << false
                                << QByteArray();
        QTest::newRow("parent inside")
            << QByteArray("a/../../x.txt") << QByteArray("x") << file << false << QByteArray();
        QTest::newRow("backslash")
            << QByteArray("..\\x.txt") << QByteArray("x") << file << false << QByteArray();
        QTest::newRow("drive letter")
            << QByteArray("C:/x.txt") << QByteArray("x") << file << false << QByteArray();
        QTest::newRow("link") << QByteArray("link") << QByteArray("../outside") << link << false
                              << QByteArray();
        QTest::newRow("link, then a file through it")
            << QByteArray("link") << QByteArray("../outside") << link << false
            << QByteArray("link/evil.txt");
        QTest::newRow("encrypted")
            << QByteArray("secret.txt") << QByteArray("x") << file << true << QByteArray();
    }
    // The whole archive must be refused before anything is written. The target must stay empty,
    // including the harmless entry that comes first, and nothing outside the target may change.
    void unsafeArchiveIsRefusedWhole() {
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, data);
        QFETCH(quint32, mode);
        QFETCH(bool, encrypted);
        QFETCH(QByteArray, followUp);
        ScratchFolder dir;
        dir.write(QStringLiteral("outside/keep.txt"), "keep");
        const QString work = dir.path() + QStringLiteral("work/");
        QVERIFY(QDir().mkpath(work));
        // Because the first entry is harmless, writing entries one by one and stopping at the bad
        // one would leave mp3player.xml behind and fail the empty-folder check.
        QList<Entry> entries{{"mp3player.xml", "<musicplayer/>", S_IFREG | 0644}};
        entries.append({name, data, mode, encrypted});
        if (!followUp.isEmpty()) {
            entries.append({followUp, "evil", S_IFREG | 0644});
        }
        const QString archive = dir.path() + QStringLiteral("hostile.zip");
        QVERIFY(writeArchive(archive, entries));
        // The snapshot includes outside/keep.txt, which a link entry pointing to ../outside could
        // otherwise reach.
        const auto before = treeOutside(dir.path(), QStringLiteral("work/"));

        QVERIFY(!ZipEngine::unpack(archive, work).ok());
        QVERIFY2(isEmptyFolder(work), "the safe entry before the unsafe one was written");
        QVERIFY(treeOutside(dir.path(), QStringLiteral("work/")) == before);
        QVERIFY(!QFile::exists(QDir::tempPath() + QStringLiteral("/absolute.txt")));
    }

    // The entry really holds 200000 bytes of text. The declared size is set to 10 in one row and
    // to 300000 in the other, so the test catches a lie in both directions.
    void sizeThatLiesIsCaught_data() {
        QTest::addColumn<quint32>("declared");
        QTest::newRow("smaller than the data") << quint32(10);
        QTest::newRow("larger than the data") << quint32(300000);
    }
    void sizeThatLiesIsCaught() {
        QFETCH(quint32, declared);
        ScratchFolder dir;
        const QString archive = dir.path() + QStringLiteral("lies.zip");
        QVERIFY(writeArchive(archive, {{"big.txt", sampleText(200000), S_IFREG | 0644}}));
        // Rewrites the declared size of the archive's only entry after the archive has been
        // written.
        QVERIFY(setFirstEntrySize(archive, declared));
        const QString work = dir.path() + QStringLiteral("work");
        QVERIFY(!ZipEngine::unpack(archive, work).ok());
        QVERIFY(treeOf(work).isEmpty());  // no file, not even a half-written temporary one
    }

    // The archive holds two 60-byte files and the folder "c/": three entries and 120 bytes of
    // data. A limit of 2 entries is below 3, and a limit of 100 bytes is below 120, so each row
    // breaks exactly one limit.
    void limitsRefuseWholeArchive_data() {
        QTest::addColumn<qint64>("maxEntries");
        QTest::addColumn<qint64>("maxTotalSize");
        QTest::newRow("too many entries") << qint64(2) << qint64(1000);
        QTest::newRow("too much data") << qint64(10) << qint64(100);
    }
    void limitsRefuseWholeArchive() {
        QFETCH(qint64, maxEntries);
        QFETCH(qint64, maxTotalSize);
        ScratchFolder dir;
        const QString archive = dir.path() + QStringLiteral("big.zip");
        const QByteArray sixty(60, 'x');
        QVERIFY(writeArchive(archive, {{"a", sixty}, {"b", sixty}, {"c/", {}}}));
        const QString work = dir.path() + QStringLiteral("work");
        // The braces fill UnpackLimits in order: first maxEntries, then maxTotalSize.
        QVERIFY(!ZipEngine::unpack(archive, work, {maxEntries, maxTotalSize}).ok());
        QVERIFY(isEmptyFolder(work));
        // The same archive unpacks under the default limits, so the refusal above came from the
        // tight limits. Only a and b appear, as treeOf lists files.
        QVERIFY(ZipEngine::unpack(archive, work).ok());  // within the usual limits
        QCOMPARE(treeOf(work).size(), 2);
    }

    // makeArgs are the script's mode and its extra arguments. availableBytes is -1 in every row
    // except the free-space row, which allows only 50000 bytes. reason is the prefix the failure
    // message must start with.
    void zipBombsAreRefusedUnwritten_data() {
        QTest::addColumn<QStringList>("makeArgs");  // arguments of make_zip_bomb.py
        QTest::addColumn<qint64>("availableBytes");
        QTest::addColumn<QString>("reason");
        QTest::newRow("200 overlapping entries, 23 KB for 200 MB")
            << QStringList{QStringLiteral("overlap"), QStringLiteral("200"),
                           QStringLiteral("zeros")}
            << qint64(-1) << QStringLiteral("Overlapping entry data");
        QTest::newRow("50 overlapping entries of random data, a modest ratio")
            << QStringList{QStringLiteral("overlap"), QStringLiteral("50"),
                           QStringLiteral("random")}
            << qint64(-1) << QStringLiteral("Overlapping entry data");
        QTest::newRow("64 MB of zeros in 64 KB")
            << QStringList{QStringLiteral("ratio"), QStringLiteral("64")} << qint64(-1)
            << QStringLiteral("Compression ratio too high");
        QTest::newRow("more than the free space")
            << QStringList{QStringLiteral("overlap"), QStringLiteral("1"), QStringLiteral("random")}
            << qint64(50000) << QStringLiteral("Not enough free space");
    }
    void zipBombsAreRefusedUnwritten() {
        QFETCH(QStringList, makeArgs);
        QFETCH(qint64, availableBytes);
        QFETCH(QString, reason);
        ScratchFolder dir;
        const QString archive = dir.path() + QStringLiteral("bomb.zip");
        QProcess maker;
        // The first element of makeArgs goes before the archive path and the rest after it.
        maker.start(QStringLiteral(BREL_PYTHON3),
                    QStringList{QStringLiteral(BREL_ZIP_BOMB_SCRIPT), makeArgs.first(), archive} +
                        makeArgs.mid(1));
        // Waits up to 60000 ms for the script, and shows its error output if it fails.
        QVERIFY2(maker.waitForFinished(60000) && maker.exitCode() == 0,
                 maker.readAllStandardError().constData());
        // Info-ZIP agrees that the archive is what the row says (or that it is sound).
        const ToolRun check = runTool(QStringLiteral("unzip"), {QStringLiteral("-tqq"), archive});
        QCOMPARE(check.output.contains(QStringLiteral("overlapped")),
                 reason == QStringLiteral("Overlapping entry data"));

        ZipEngine::UnpackLimits limits;
        limits.availableBytes = availableBytes;
        const QString work = dir.path() + QStringLiteral("work");
        // The limits keep their defaults except availableBytes, so each row is refused for its own
        // reason only.
        const Result unpacked = ZipEngine::unpack(archive, work, limits);
        QVERIFY(!unpacked.ok());
        QVERIFY2(unpacked.message().startsWith(reason), qPrintable(unpacked.message()));
        QVERIFY(isEmptyFolder(work));
    }

    // Before unpacking, work/radio is a link to the outside folder and work/mp3player.xml is a
    // link to keep.txt. Unpacking through those names must replace the links with a real folder
    // and a real file rather than writing through them.
    void linksInsideTargetAreNotFollowed() {
        ScratchFolder dir;
        const QString keep = dir.write(QStringLiteral("outside/keep.txt"), "keep");
        const QString work = dir.path() + QStringLiteral("work/");
        QVERIFY(QDir().mkpath(work));
        QVERIFY(
            QFile::link(dir.path() + QStringLiteral("outside"), work + QStringLiteral("radio")));
        QVERIFY(QFile::link(keep, work + QStringLiteral("mp3player.xml")));
        const QString archive = dir.path() + QStringLiteral("p.zip");
        QVERIFY(writeArchive(archive, {{"radio/a.mp3", "song"}, {"mp3player.xml", "new"}}));

        const Result unpacked = ZipEngine::unpack(archive, work);
        QVERIFY2(unpacked.ok(), qPrintable(unpacked.message()));
        // outside must still hold only keep.txt with its old content, so nothing was written
        // through either link.
        QCOMPARE(treeOf(dir.path() + QStringLiteral("outside")).keys(),
                 QStringList{QStringLiteral("keep.txt")});
        QCOMPARE(readAll(keep), QByteArray("keep"));
        const QFileInfo radio(work + QStringLiteral("radio"));
        QVERIFY(radio.isDir() && !radio.isSymLink());
        QCOMPARE(readAll(work + QStringLiteral("radio/a.mp3")), QByteArray("song"));
        QVERIFY(!QFileInfo(work + QStringLiteral("mp3player.xml")).isSymLink());
        QCOMPARE(readAll(work + QStringLiteral("mp3player.xml")), QByteArray("new"));
    }

    // Files missing from the archive stay, and files in it are replaced. The old a.mp3 is longer
    // than "new", so an overwrite without truncation would leave "new and longer".
    void unpackReplacesFilesAndKeepsOthers() {
        ScratchFolder dir;
        dir.write(QStringLiteral("work/radio/a.mp3"), "old and longer");
        dir.write(QStringLiteral("work/radio/keep.mp3"), "keep");
        const QString archive = dir.path() + QStringLiteral("p.zip");
        // The entry "radio/" names a folder that already exists. It must be accepted without
        // error.
        QVERIFY(writeArchive(archive, {{"radio/", {}}, {"radio/a.mp3", "new"}}));
        QVERIFY(ZipEngine::unpack(archive, dir.path() + QStringLiteral("work")).ok());
        QCOMPARE(treeOf(dir.path() + QStringLiteral("work")),
                 (QMap<QString, QByteArray>{{QStringLiteral("radio/a.mp3"), "new"},
                                            {QStringLiteral("radio/keep.mp3"), "keep"}}));
    }

    // Entries under __MACOSX and "._"-prefixed files are skipped at any depth. Only a.txt and
    // sub/c.txt are written.
    void macJunkIsSkipped() {
        ScratchFolder dir;
        const QString archive = dir.path() + QStringLiteral("mac.zip");
        QVERIFY(writeArchive(archive, {{"__MACOSX/", {}},
                                       {"__MACOSX/._a.txt", "fork"},
                                       {"__MACOSX/sub/x", "fork"},
                                       {"._b.txt", "fork"},
                                       {"sub/._c.txt", "fork"},
                                       {"a.txt", "a"},
                                       {"sub/c.txt", "c"}}));
        const QString work = dir.path() + QStringLiteral("work");
        QVERIFY(ZipEngine::unpack(archive, work).ok());
        QCOMPARE(treeOf(work).keys(),
                 (QStringList{QStringLiteral("a.txt"), QStringLiteral("sub/c.txt")}));
        // treeOf lists files only, so this check catches an empty __MACOSX folder left behind.
        QVERIFY(!QFileInfo::exists(work + QStringLiteral("/__MACOSX")));
    }

    // The target's parent is a regular file, so the archive cannot be created there. The pack must
    // fail, leave the blocking file's content as it was, and leave no temporary file next to it.
    void packIntoImpossibleTargetLeavesNothing() {
        ScratchFolder dir;
        dir.write(QStringLiteral("src/a.txt"), "a");
        const QString blocker = dir.write(QStringLiteral("file.txt"), "a file, not a folder");
        const QString target = blocker + QStringLiteral("/project.ppl");
        QVERIFY(!ZipEngine::pack(dir.path() + QStringLiteral("src"), target).ok());
        QCOMPARE(readAll(blocker), QByteArray("a file, not a folder"));
        // entryList sorts by name by default, so the list must be exactly these two entries.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 (QStringList{QStringLiteral("file.txt"), QStringLiteral("src")}));
    }

    // src holds only an empty folder and no files. The pack fails and creates no target.
    void packOfEmptyFolderFails() {
        ScratchFolder dir;
        QVERIFY(QDir().mkpath(dir.path() + QStringLiteral("src/empty folder")));
        const QString target = dir.path() + QStringLiteral("out.ppl");
        QVERIFY(!ZipEngine::pack(dir.path() + QStringLiteral("src"), target).ok());
        QVERIFY(!QFile::exists(target));
    }

    // A file that disappears or changes between listing and packing fails the pack, and the
    // previous archive at the target stays as it was, with no temporary file beside it.
    void packFailsWhenFileChanges_data() {
        QTest::addColumn<QString>("change");
        QTest::newRow("removed") << QStringLiteral("remove");
        QTest::newRow("grown") << QStringLiteral("grow");
        QTest::newRow("replaced by a link") << QStringLiteral("link");
    }
    void packFailsWhenFileChanges() {
        QFETCH(QString, change);
        ScratchFolder dir;
        dir.write(QStringLiteral("src/a.txt"), sampleText(100000));
        // The victim is 3 << 20 = 3145728 bytes of random data, large enough that packing it takes
        // a while.
        const QString victim =
            dir.write(QStringLiteral("src/radio/b.mp3"), randomBytes(3 << 20, 9));
        dir.write(QStringLiteral("src/radio/c.mp3"), randomBytes(1000, 10));
        // Made with the same arguments as the victim, so in the link row the replacement has the
        // victim's size. The change is then that the file is a link, not that its size grew.
        const QString outside = dir.write(QStringLiteral("outside.mp3"), randomBytes(3 << 20, 9));
        // The existing archive holds "previous", so the test can prove that the failed pack did
        // not replace or truncate it.
        const QString target = dir.write(QStringLiteral("out/project.ppl"), "previous");
        // The listing is taken before the change, so writeArchive works from a list that is no
        // longer true.
        const auto files = ZipEngine::listFiles(dir.path() + QStringLiteral("src"));
        QCOMPARE(files.size(), 3);
        if (change == QStringLiteral("remove")) {
            QVERIFY(QFile::remove(victim));
        } else if (change == QStringLiteral("grow")) {
            QFile file(victim);
            QVERIFY(file.open(QIODevice::Append));
            file.write("more");
        } else {
            QVERIFY(QFile::remove(victim) && QFile::link(outside, victim));
        }
        QVERIFY(!ZipEngine::writeArchive(files, target).ok());
        QCOMPARE(readAll(target), QByteArray("previous"));
        // Hidden files are listed as well, so a dot-named temporary file left in out would make
        // the list longer.
        QCOMPARE(QDir(dir.path() + QStringLiteral("out")).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("project.ppl")});
    }
};

BREL_TEST_GUILESS_MAIN(TestZipEngine)
#include "tst_ZipEngine.moc"
