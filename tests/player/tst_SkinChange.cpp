/*
 * Tests the skin-changing code. MergeSkinDescriptor folds a skin's mp3player.xml into the
 * project's descriptor and saves it, and InstallSkinPackage unpacks a zip into a scratch folder
 * and copies only complete skin folders into the skins folder. Each test builds its files in a
 * ScratchFolder, writes packages with ZipTestSupport, then reads the results back from disk. The
 * install tests check three things together: what reached the skins folder, the outcome's
 * installed flag and messages, and that the scratch folder was left empty. PrepareScratchDir and
 * RemoveScratchDir are tested against a fixed name that is already taken in the temporary folder.
 */
#include <QtTest>

#include "../document/RecordingView.h"
#include "../platform/ZipTestSupport.h"
#include "TestMain.h"
#include "app/AppFolders.h"
#include "document/PlayerDocument.h"
#include "platform/FolderCopy.h"
#include "platform/FolderOps.h"
#include "player/SkinChange.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Shortens the many QString literals below; the input is read as UTF-8.
QString s(const char* text) {
    return QString::fromUtf8(text);
}

// A package entry list holding one complete skin folder `id`.
QList<ZipTestSupport::Entry> completeSkin(const char* id, const QByteArray& movie) {
    // The trailing slash makes each entry name a path inside folder `id`, e.g. "a/mp3player.xml",
    // and the descriptor's id repeats that folder name.
    const QByteArray folder = QByteArray(id) + '/';
    return {{folder + "mp3player.xml",
             "<musicplayer type=\"pod\" id=\"" + QByteArray(id) + "\" width=\"1\" height=\"1\"/>"},
            {folder + "mp3player.swf", movie},
            {folder + "mp3player.jpg", "jpg"}};
}

// Wraps the given entries in a musicplayer root and always appends one station named A, which
// merge() looks for afterwards to show that the albums survive a skin change.
QByteArray playerDocument(const QByteArray& rootAttributes, const QByteArray& entries) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<musicplayer " + rootAttributes + ">" +
           entries + "<station name=\"A\"/></musicplayer>\n";
}

// These are the project's settings before a merge; each row of merge_data states which of these
// values or flags the saved file must still hold. gui_title has neither a value nor an enable
// attribute.
const QByteArray kProjectEntries =
    "<config id=\"play_mode\" value=\"album\" enable=\"no\"/>"
    "<config id=\"show_song_url\" value=\"no\" enable=\"yes\"/>"
    "<config id=\"gui_title\"/>"
    "<caption id=\"c_song_url\" enable=\"yes\"><![CDATA[Buy it]]></caption>"
    "<caption id=\"c_choose\" enable=\"yes\"><![CDATA[Pick one]]></caption>"
    "<button id=\"1\" text=\"Home\" link=\"http://a/\" display=\"yes\" enable=\"yes\"/>";

// Width 300 and height 520 reappear in the second merge row, where the skin root gives neither.
const QByteArray kProjectRoot = "type=\"pod\" id=\"old\" width=\"300\" height=\"520\"";

}  // namespace

class TestSkinChange : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each row pairs a skin root and skin entries with fragments that must, and must not, appear
    // in the saved project.
    void merge_data() {
        QTest::addColumn<QByteArray>("skinRoot");
        QTest::addColumn<QByteArray>("skinEntries");
        QTest::addColumn<QStringList>("expected");  // fragments of the saved project
        QTest::addColumn<QStringList>("absent");
        QTest::newRow("flags follow the skin, values stay")
            << QByteArray("type=\"mini\" id=\"new\" width=\"320\" height=\"132\"")
            << QByteArray(
                   "<config id=\"play_mode\" value=\"none\" enable=\"yes\"/>"
                   "<config id=\"show_song_url\" value=\"yes\" enable=\"yes\"/>"
                   "<caption id=\"c_song_url\" enable=\"yes\"><![CDATA[Order]]></caption>"
                   "<caption id=\"c_choose\" enable=\"no\"><![CDATA[Other]]></caption>"
                   "<button id=\"1\" text=\"X\" link=\"http://b/\" display=\"no\" enable=\"no\"/>"
                   "<config id=\"gui_title\" enable=\"yes\"/>")
            << QStringList{s("type=\"mini\" id=\"new\" width=\"320\" height=\"132\""),
                           s("<config id=\"play_mode\" value=\"album\" enable=\"yes\""),
                           s("<config id=\"show_song_url\" value=\"yes\" enable=\"yes\""),
                           s("<![CDATA[Order]]>"),
                           s("<![CDATA[Pick one]]>"),
                           s("<caption id=\"c_choose\" enable=\"no\">"),
                           s("<button id=\"1\" text=\"Home\" link=\"http://a/\" display=\"yes\" "
                             "enable=\"no\""),
                           s("<config id=\"gui_title\" />")}
            << QStringList{s("Other"), s("http://b/")};
        // The skin lists no show_song_url, c_song_url or buttons. The song-url entries end up
        // disabled with the caption emptied, so "Buy it" is gone. The button and play_mode stay as
        // the project had them, and the root keeps width 300 and height 520.
        QTest::newRow("skin without purchase entries or buttons")
            << QByteArray("type=\"bar\" id=\"plain\"") << QByteArray()
            << QStringList{s("type=\"bar\" id=\"plain\" width=\"300\" height=\"520\""),
                           s("<config id=\"show_song_url\" value=\"no\" enable=\"no\""),
                           s("<caption id=\"c_song_url\" enable=\"no\"><![CDATA[]]>"),
                           s("<button id=\"1\" text=\"Home\" link=\"http://a/\" display=\"yes\" "
                             "enable=\"yes\""),
                           s("<config id=\"play_mode\" value=\"album\" enable=\"no\"")}
            << QStringList{s("Buy it")};
        // A skin entry with no enable attribute leaves the project's entry exactly as it was.
        QTest::newRow("entry without a flag changes nothing")
            << QByteArray("type=\"pod\" id=\"same\"")
            << QByteArray("<config id=\"play_mode\" value=\"none\"/>")
            << QStringList{s("<config id=\"play_mode\" value=\"album\" enable=\"no\"")}
            << QStringList{};
    }
    // Runs MergeSkinDescriptor on a project saved under work/ against a skin descriptor under
    // skin/, then checks the text written back to the project path. For a missing fragment, the
    // failure message prints the whole saved file.
    void merge() {
        QFETCH(QByteArray, skinRoot);
        QFETCH(QByteArray, skinEntries);
        QFETCH(QStringList, expected);
        QFETCH(QStringList, absent);
        ScratchFolder dir;
        RecordingView view;
        PlayerDocument project(view);
        project.setDocumentPath(
            dir.write(s("work/mp3player.xml"), playerDocument(kProjectRoot, kProjectEntries)));
        const QString descriptor =
            dir.write(s("skin/mp3player.xml"), playerDocument(skinRoot, skinEntries));
        const ResultOf<QString> merged = MergeSkinDescriptor(project, descriptor);
        QVERIFY(merged.ok());
        // The merge saves in place, so the result is read from documentPath() rather than taken
        // from merged.
        const QString saved = QString::fromUtf8(readAll(project.documentPath()));
        for (const QString& fragment : expected) {
            QVERIFY2(saved.contains(fragment), qPrintable(fragment + s("\n") + saved));
        }
        for (const QString& fragment : absent) {
            QVERIFY2(!saved.contains(fragment), qPrintable(fragment));
        }
        // The albums are the project's.
        QVERIFY(saved.contains(s("<station name=\"A\"")));
    }

    // A descriptor cut off mid-element must fail with the XML open message and leave the project
    // file byte for byte as it was.
    void unreadableDescriptorChangesNothing() {
        ScratchFolder dir;
        RecordingView view;
        PlayerDocument project(view);
        const QByteArray before = playerDocument(kProjectRoot, kProjectEntries);
        project.setDocumentPath(dir.write(s("work/mp3player.xml"), before));
        const QString descriptor = dir.write(s("skin/mp3player.xml"), "<musicplayer><config");
        const ResultOf<QString> merged = MergeSkinDescriptor(project, descriptor);
        QCOMPARE(merged.message(), s("Unable to open XML file"));
        QCOMPARE(readAll(project.documentPath()), before);
    }

    // Skin a already exists with an extra file; the package replaces its movie and adds skin b
    // plus a loose readme at the archive root. Beforehand, scratch holds a stray file and a
    // planted b/planted.txt under install/.
    void installPackage() {
        ScratchFolder dir;
        const QString skins = dir.path() + s("exe/Skins/");
        dir.write(s("exe/Skins/a/mp3player.swf"), "old");
        dir.write(s("exe/Skins/a/extra.txt"), "kept");
        const QString scratch = dir.path() + s("scratch/");
        dir.write(s("scratch/left-over"), "x");
        dir.write(s("scratch/install/b/planted.txt"), "from an earlier install");
        const QString package = dir.path() + s("pack.zip");
        QList<ZipTestSupport::Entry> entries = completeSkin("a", "new");
        entries += completeSkin("b", "movie");
        entries.append(ZipTestSupport::Entry{"readme.txt", "loose files are not skins"});
        QVERIFY(ZipTestSupport::writeArchive(package, entries));
        const SkinInstallOutcome outcome = InstallSkinPackage(package, scratch, skins);
        QVERIFY(outcome.installed);
        QVERIFY(outcome.unpackMessage.isEmpty());
        QVERIFY(outcome.copyMessage.isEmpty());
        // extra.txt survives, so installing copies over an existing skin folder instead of
        // replacing it.
        QCOMPARE(readAll(skins + s("a/mp3player.swf")), QByteArray("new"));
        QCOMPARE(readAll(skins + s("a/extra.txt")), QByteArray("kept"));
        QCOMPARE(readAll(skins + s("b/mp3player.swf")), QByteArray("movie"));
        // planted.txt from the old scratch contents must not reach skin b, which gets exactly the
        // package's three files.
        QCOMPARE(filesBelow(skins + s("b")),
                 (QStringList{s("mp3player.jpg"), s("mp3player.swf"), s("mp3player.xml")}));
        QVERIFY(!QFileInfo::exists(skins + s("readme.txt")));
        // Scratch is emptied after the install, but the folder itself remains for the next use.
        QVERIFY(filesBelow(scratch).isEmpty());
        QVERIFY(QFileInfo(scratch).isDir());
    }

    // An empty unpackMessage means unpacking succeeded and the skin check refused the package;
    // only the truncated archive fails to unpack.
    void halfBrokenPackageInstallsNothing_data() {
        QTest::addColumn<QString>("broken");
        QTest::addColumn<QString>("unpackMessage");
        QTest::newRow("descriptor missing") << s("no descriptor") << QString();
        QTest::newRow("movie missing") << s("no movie") << QString();
        QTest::newRow("descriptor does not parse") << s("bad descriptor") << QString();
        QTest::newRow("descriptor of another format") << s("foreign descriptor") << QString();
        QTest::newRow("only loose files") << s("loose") << QString();
        QTest::newRow("empty skin folder") << s("empty folder") << QString();
        QTest::newRow("archive cut short") << s("truncated") << s("Incorrect project file");
    }
    void halfBrokenPackageInstallsNothing() {
        QFETCH(QString, broken);
        QFETCH(QString, unpackMessage);
        ScratchFolder dir;
        const QString skins = dir.path() + s("exe/Skins/");
        dir.write(s("exe/Skins/a/mp3player.swf"), "old");
        const QString scratch = dir.path() + s("scratch/");
        QVERIFY(QDir().mkpath(scratch));
        // A good skin first: it must not go in beside a broken one.
        QList<ZipTestSupport::Entry> entries = completeSkin("a", "new");
        QList<ZipTestSupport::Entry> b = completeSkin("b", "movie");
        // Given the entry order of completeSkin, removeAt(0) drops the descriptor and removeAt(1)
        // drops the movie.
        if (broken == s("no descriptor")) {
            b.removeAt(0);
        } else if (broken == s("no movie")) {
            b.removeAt(1);
        } else if (broken == s("bad descriptor")) {
            b[0].data = "<musicplayer type=";
        } else if (broken == s("foreign descriptor")) {
            b[0].data = "<playlist/>";
        } else if (broken == s("loose")) {
            // With entries cleared, the package holds no good skin, only files at the archive
            // root.
            entries.clear();
            b = {{"mp3player.swf", "movie"}, {"mp3player.xml", "<musicplayer/>"}};
        } else if (broken == s("empty folder")) {
            b = {{"b/", {}}};
        } else {
            // Random bytes barely compress, so this entry keeps the archive large. Halving the
            // file below then removes the tail of the archive, where the zip central directory
            // lies.
            b.append(ZipTestSupport::Entry{"b/big.bin", ZipTestSupport::randomBytes(200000, 3)});
        }
        const QString package = dir.path() + s("pack.zip");
        QVERIFY(ZipTestSupport::writeArchive(package, entries + b));
        if (broken == s("truncated")) {
            QFile file(package);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.resize(file.size() / 2));
        }
        const SkinInstallOutcome outcome = InstallSkinPackage(package, scratch, skins);
        QVERIFY(!outcome.installed);
        QCOMPARE(outcome.unpackMessage, unpackMessage);
        // In every row skin a keeps its old movie: the good skin a in the package must not be
        // installed when b is broken.
        QCOMPARE(filesBelow(skins), QStringList{s("a/mp3player.swf")});
        QCOMPARE(readAll(skins + s("a/mp3player.swf")), QByteArray("old"));
        QVERIFY(filesBelow(scratch).isEmpty());
    }

    void scratchNameTakenByAnotherUser_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("link to the victim's documents") << s("link");
        QTest::newRow("world-writable folder with a planted movie") << s("planted");
        QTest::newRow("folder of another owner that we cannot write") << s("foreign");
    }
    // Sets up a name in the temporary folder that is already in use: a symbolic link to a
    // documents folder, a world-writable folder holding a planted movie, or a read-only folder,
    // owned by another user when running as root. PrepareScratchDir must pick a folder outside
    // that name. Installing and then removing scratch must leave both the linked documents and the
    // planted movie untouched.
    void scratchNameTakenByAnotherUser() {
        // The scratch folder used to have one fixed name in the shared temporary folder.
        QFETCH(QString, kind);
        ScratchFolder dir;
        const QString tmp = dir.path() + s("tmp/");
        const QString fixedName = tmp + s("Mp3PlayerProjectTest");
        const QString thesis = dir.write(s("docs/thesis/chapter1.txt"), "ch1");
        if (kind == s("link")) {
            QVERIFY(QDir().mkpath(tmp));
            QVERIFY(QFile::link(dir.path() + s("docs"), fixedName));
        } else {
            dir.write(s("tmp/Mp3PlayerProjectTest/install/pod-aurora/mp3player.swf"), "planted");
            QCOMPARE(::chmod(QFile::encodeName(fixedName).constData(), 0777), 0);
            if (kind == s("foreign")) {
                // Root may write anyway; the folder is still someone else's.
                QCOMPARE(::chmod(QFile::encodeName(fixedName).constData(), 0555), 0);
                if (::geteuid() == 0) {
                    QCOMPARE(::chown(QFile::encodeName(fixedName).constData(), 65534, 65534), 0);
                }
            }
        }
        const QString scratch = PrepareScratchDir(tmp);
        QVERIFY(!scratch.isEmpty());
        // Checks that the returned folder is neither the taken name nor anything beneath it.
        QVERIFY(!LiesWithinFolder(scratch, fixedName));
        const QString skins = dir.path() + s("exe/Skins/");
        const QString package = dir.path() + s("pack.zip");
        QVERIFY(ZipTestSupport::writeArchive(package, completeSkin("pod-aurora", "ours")));
        const SkinInstallOutcome outcome = InstallSkinPackage(package, scratch, skins);
        QVERIFY(outcome.installed);
        QCOMPARE(readAll(skins + s("pod-aurora/mp3player.swf")), QByteArray("ours"));
        // ClearFolder runs before RemoveScratchDir, so removal is tested on an already emptied
        // folder.
        ClearFolder(scratch);  // as opening a project does
        RemoveScratchDir(scratch);
        QVERIFY(!QFileInfo::exists(scratch));
        QCOMPARE(readAll(thesis), QByteArray("ch1"));
        if (kind != s("link")) {
            QCOMPARE(readAll(fixedName + s("/install/pod-aurora/mp3player.swf")),
                     QByteArray("planted"));
            ::chmod(QFile::encodeName(fixedName).constData(), 0777);  // lets the test clean up
        }
    }

    // Each row names the unpack message expected for a package that cannot be unpacked at all.
    void badPackages_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing file") << s("missing") << s("Error in opening project");
        QTest::newRow("not a zip") << s("text") << s("Incorrect project file");
        QTest::newRow("hostile entry") << s("hostile") << s("Incorrect project file");
    }
    // For the missing row no file is written, so pack.zip does not exist. The hostile entry names
    // a path above the extraction folder. The test checks that nothing was written under exe and
    // that escape.txt did not appear at the test folder's root.
    void badPackages() {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        ScratchFolder dir;
        const QString skins = dir.path() + s("exe/Skins/");
        const QString package = dir.path() + s("pack.zip");
        if (kind == s("text")) {
            dir.write(s("pack.zip"), "not an archive");
        } else if (kind == s("hostile")) {
            QVERIFY(ZipTestSupport::writeArchive(package, {{"../escape.txt", "x"}}));
        }
        const SkinInstallOutcome outcome =
            InstallSkinPackage(package, dir.path() + s("scratch/"), skins);
        QVERIFY(!outcome.installed);
        QCOMPARE(outcome.unpackMessage, message);
        QVERIFY(filesBelow(dir.path() + s("exe")).isEmpty());
        QVERIFY(!QFileInfo::exists(dir.path() + s("escape.txt")));
    }
};

// Supplies main() for this test without a GUI application.
BREL_TEST_GUILESS_MAIN(TestSkinChange)
#include "tst_SkinChange.moc"
