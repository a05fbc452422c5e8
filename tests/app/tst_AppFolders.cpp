/*
 * Tests how the program picks and creates its folders. The cases cover the per-user data folder,
 * private scratch folders and their removal, and the project and publish folders beside the
 * executable or under the user's documents. They also cover telling a build folder from an
 * installed layout. Each test works inside its own ScratchFolder, makes the folders its case
 * needs, and compares the resolved paths and what exists on disk afterwards.
 */
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

#include "TestMain.h"
#include "app/AppFolders.h"

namespace {

QStringList entriesOf(const QString& folder) {
    // Returns names only, without . and .., sorted by name with letter case counting, so PUBLISH
    // sorts before project.
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
}

}  // namespace

class TestAppFolders : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void appDataDir_data() {
        QTest::addColumn<QString>("dataBase");
        QTest::addColumn<QString>("expected");
        // With no base folder, the program's folder goes directly under the root.
        QTest::newRow("platform names none: root")
            << QString() << QStringLiteral("/BrelRidadPlayer/");
        QTest::newRow("plain") << QStringLiteral("/home/u/.local/share")
                               << QStringLiteral("/home/u/.local/share/BrelRidadPlayer/");
        // A trailing separator on the base is not doubled.
        QTest::newRow("trailing separator")
            << QStringLiteral("/home/u/.local/share/")
            << QStringLiteral("/home/u/.local/share/BrelRidadPlayer/");
    }
    void appDataDir() {
        QFETCH(QString, dataBase);
        QFETCH(QString, expected);
        QCOMPARE(AppDataDirFor(dataBase), expected);
    }

    void appDataDirIsCreatedWithParents() {
        ScratchFolder dir;
        // Neither a nor b exists yet, so both must be made along with the program's folder.
        const QString appData = PrepareAppDataDir(dir.path() + QStringLiteral("a/b"));
        QCOMPARE(appData, dir.path() + QStringLiteral("a/b/BrelRidadPlayer/"));
        QVERIFY(QFileInfo(appData).isDir());
    }

    void scratchDir_data() {
        QTest::addColumn<QString>("tempBase");      // "<root>" stands for the case's folder
        QTest::addColumn<QString>("expectedBase");  // empty: no scratch folder
        QTest::newRow("created with parents")
            << QStringLiteral("<root>tmp/deep") << QStringLiteral("<root>tmp/deep/");
        QTest::newRow("blanks trimmed, separator kept")
            << QStringLiteral("  <root>tmp/ ") << QStringLiteral("<root>tmp/");
        // A base of only blanks trims to nothing, so there is no temp folder and no scratch
        // folder.
        QTest::newRow("unknown temp folder") << QStringLiteral("   ") << QString();
        // file is a regular file the test writes first, so no folder can be made beneath it.
        QTest::newRow("cannot be created") << QStringLiteral("<root>file/tmp") << QString();
    }
    void scratchDir() {
        QFETCH(QString, tempBase);
        QFETCH(QString, expectedBase);
        ScratchFolder dir;
        dir.write(QStringLiteral("file"), "a regular file, not a folder");
        const QString root = dir.path();
        // QString::replace changes tempBase in place, so the second call below also gets the real
        // path.
        const QString scratch = PrepareScratchDir(tempBase.replace(QStringLiteral("<root>"), root));
        if (expectedBase.isEmpty()) {
            QCOMPARE(scratch, QString());
            return;
        }
        // The scratch folder's name must start with this prefix and end in a separator. What
        // follows the prefix is only checked to differ between two calls.
        const QString prefix = expectedBase.replace(QStringLiteral("<root>"), root) +
                               QStringLiteral("Mp3PlayerProjectTest-");
        QVERIFY2(scratch.startsWith(prefix) && scratch.endsWith(QLatin1Char('/')),
                 qPrintable(scratch));
        QVERIFY(QFileInfo(scratch).isDir());
        // Two runs never share a scratch folder.
        const QString second = PrepareScratchDir(tempBase);
        QVERIFY(!second.isEmpty() && second != scratch);
        // Only the second folder is removed here; the first stays inside the case's folder.
        RemoveScratchDir(second);
        QVERIFY(!QFileInfo::exists(second));
    }

    void scratchDirIsPrivateAndRemovedWithoutFollowingLinks() {
        ScratchFolder dir;
        const QString victim = dir.write(QStringLiteral("docs/taxes.pdf"), "pdf");
        const QString scratch = PrepareScratchDir(dir.path() + QStringLiteral("tmp"));
        QVERIFY(!scratch.isEmpty());
        struct stat info {};
        // lstat looks at the scratch path itself, so a link posing as the folder would fail
        // S_ISDIR.
        QCOMPARE(::lstat(QFile::encodeName(scratch).constData(), &info), 0);
        QVERIFY(S_ISDIR(info.st_mode));
        // Only the owner may read, write or enter the folder, and the owner must be the running
        // user.
        QCOMPARE(info.st_mode & 0777, mode_t(0700));
        QCOMPARE(info.st_uid, ::geteuid());
        // Puts a link inside the scratch folder that points at a folder outside it, which holds a
        // file.
        QVERIFY(QFile::link(dir.path() + QStringLiteral("docs"), scratch + QStringLiteral("docs")));
        // dir.write takes a path below dir, so the scratch folder's path is cut down to its part
        // below dir before a nested file is added.
        dir.write(scratch.mid(dir.path().size()) + QStringLiteral("install/a/x"), "x");
        RemoveScratchDir(scratch);
        QVERIFY(!QFileInfo::exists(scratch));
        // The file behind the link is untouched: removal deleted the link and did not go through
        // it.
        QCOMPARE(readAll(victim), QByteArray("pdf"));
    }

    void startupFolders_data() {
        QTest::addColumn<QStringList>("existing");  // folders in ExeDir before start-up
        QTest::addColumn<QString>("projectName");
        QTest::addColumn<QString>("publishName");
        QTest::addColumn<QStringList>("afterwards");
        // No folders exist yet, so both are created with their standard names.
        QTest::newRow("fresh installation")
            << QStringList() << QStringLiteral("Project") << QStringLiteral("Publish")
            << QStringList{QStringLiteral("Project"), QStringLiteral("Publish")};
        // Existing folders in another letter case are used as they are and no second folder is
        // made, so only the two existing entries remain.
        QTest::newRow("other letter case is the same folder")
            << QStringList{QStringLiteral("project"), QStringLiteral("PUBLISH")}
            << QStringLiteral("project") << QStringLiteral("PUBLISH")
            << QStringList{QStringLiteral("PUBLISH"), QStringLiteral("project")};
    }
    void startupFolders() {
        QFETCH(QStringList, existing);
        QFETCH(QString, projectName);
        QFETCH(QString, publishName);
        QFETCH(QStringList, afterwards);
        ScratchFolder dir;
        const QString exeDir = dir.path() + QStringLiteral("exe/");
        for (const QString& name : existing) {
            QVERIFY(QDir().mkpath(exeDir + name));
        }
        const QString appData = PrepareAppDataDir(dir.path() + QStringLiteral("data"));
        AppFolders folders = ResolveAppFolders({exeDir, appData, dir.path() + QStringLiteral("t")});
        CreateStartupFolders(folders);
        QCOMPARE(folders.ExeDir, exeDir);
        // The work folder goes under the app data folder, not beside the executable.
        QCOMPARE(folders.WorkDir, appData + QStringLiteral("Work/"));
        QVERIFY(QFileInfo(folders.WorkDir).isDir());
        QCOMPARE(folders.ProjectDir, exeDir + projectName + QLatin1Char('/'));
        QCOMPARE(folders.PublishDir, exeDir + publishName + QLatin1Char('/'));
        QCOMPARE(entriesOf(exeDir), afterwards);
    }

    void unwritableInstallationIsNotAnError() {
        ScratchFolder dir;
        dir.write(QStringLiteral("file"), "x");
        // The executable's folder would lie below a regular file, so nothing can be created there.
        const QString exeDir = dir.path() + QStringLiteral("file/exe/");
        AppFolders folders = ResolveAppFolders(
            {exeDir, PrepareAppDataDir(dir.path() + QStringLiteral("data")), QString()});
        CreateStartupFolders(folders);
        // The paths are still set even though their folders cannot be made.
        QCOMPARE(folders.ProjectDir, exeDir + QStringLiteral("Project/"));
        QCOMPARE(folders.PublishDir, exeDir + QStringLiteral("Publish/"));
        QVERIFY(!QFileInfo::exists(folders.ProjectDir));
        QVERIFY(QFileInfo(folders.WorkDir).isDir());
        // With an empty third input there is no scratch folder, and that is not an error either.
        QCOMPARE(folders.ScratchDir, QString());
    }

    // "beside": lang/language.xml beside the executable; "shared": in ../share/brelplayer/.
    void installLayout_data() {
        QTest::addColumn<QStringList>("dataIn");
        QTest::addColumn<QString>("dataDir");
        QTest::addColumn<bool>("installed");
        // A data folder is recognised by its lang/language.xml; each case makes that file in the
        // folders it lists.
        QTest::newRow("build folder")
            << QStringList{QStringLiteral("bin/")} << QStringLiteral("bin/") << false;
        QTest::newRow("installed") << QStringList{QStringLiteral("share/brelplayer/")}
                                   << QStringLiteral("share/brelplayer/") << true;
        // When both folders exist, the one beside the executable is chosen and the layout counts
        // as not installed.
        QTest::newRow("data beside wins")
            << QStringList{QStringLiteral("bin/"), QStringLiteral("share/brelplayer/")}
            << QStringLiteral("bin/") << false;
        // Without any language file, the executable's folder is still the data folder.
        QTest::newRow("no data anywhere") << QStringList() << QStringLiteral("bin/") << false;
        // LANG in capitals still marks the shared folder as the data folder.
        QTest::newRow("other letter case") << QStringList{QStringLiteral("share/brelplayer/LANG/")}
                                           << QStringLiteral("share/brelplayer/") << true;
    }
    void installLayout() {
        QFETCH(QStringList, dataIn);
        QFETCH(QString, dataDir);
        QFETCH(bool, installed);
        ScratchFolder prefix;
        QVERIFY(QDir().mkpath(prefix.path() + QStringLiteral("bin")));
        for (QString folder : dataIn) {
            // A folder given with LANG/ already names the language folder; every other folder gets
            // lang/ appended.
            if (!folder.endsWith(QStringLiteral("LANG/"))) {
                folder += QStringLiteral("lang/");
            }
            prefix.write(folder + QStringLiteral("language.xml"), "<languages/>");
        }
        const InstallLayout layout = DetectInstallLayout(prefix.path() + QStringLiteral("bin"));
        QCOMPARE(layout.dataDir, prefix.path() + dataDir);
        QCOMPARE(layout.installed, installed);
    }

    void installedProgramWritesOnlyIntoTheUsersFolders() {
        ScratchFolder dir;
        const QString data = dir.path() + QStringLiteral("share/brelplayer/");
        const QString home = dir.path() + QStringLiteral("home/");
        QVERIFY(QDir().mkpath(data));
        QVERIFY(QDir().mkpath(home + QStringLiteral("Music")));
        // Each user input shows up in the results below: ConfigDir under the first, project and
        // publish under the second, MusicDir from the third and ImageDir from the fourth.
        const UserFolderInputs user{home + QStringLiteral(".config"),
                                    home + QStringLiteral("Documents"),
                                    home + QStringLiteral("Music"), home};
        const QString appData = PrepareAppDataDir(home + QStringLiteral(".local/share"));
        AppFolders folders =
            ResolveAppFolders({data, appData, dir.path() + QStringLiteral("t"), user});
        CreateStartupFolders(folders);
        // In this layout, project and publish live in the program's own folder under Documents.
        const QString own = home + QStringLiteral("Documents/BrelRidadPlayer/");
        QCOMPARE(folders.ExeDir, data);
        QCOMPARE(folders.ConfigDir, home + QStringLiteral(".config/BrelRidadPlayer/"));
        QCOMPARE(folders.ProjectDir, own + QStringLiteral("Project/"));
        QCOMPARE(folders.PublishDir, own + QStringLiteral("Publish/"));
        QCOMPARE(folders.MusicDir, home + QStringLiteral("Music/"));
        QCOMPARE(folders.ImageDir, home);
        QCOMPARE(folders.UserSkinsDir, appData + QStringLiteral("Skins/"));
        QCOMPARE(folders.UserDir, home + QStringLiteral("Documents/"));
        for (const QString& made : {folders.ConfigDir, folders.ProjectDir, folders.PublishDir}) {
            QVERIFY2(QFileInfo(made).isDir(), qPrintable(made));
        }
        // Nothing is written into the shared data folder.
        QCOMPARE(entriesOf(data), QStringList());
    }

    void installedFoldersFollowAnExistingLetterCase() {
        ScratchFolder dir;
        const QString documents = dir.path() + QStringLiteral("Documents/");
        // A lowercase program folder holding a lowercase project folder already exists.
        QVERIFY(QDir().mkpath(documents + QStringLiteral("brelridadplayer/project")));
        const UserFolderInputs user{dir.path() + QStringLiteral("config"), documents, documents,
                                    documents};
        AppFolders folders = ResolveAppFolders(
            {dir.path() + QStringLiteral("share"),
             PrepareAppDataDir(dir.path() + QStringLiteral("data")), QString(), user});
        CreateStartupFolders(folders);
        QCOMPARE(folders.ProjectDir, documents + QStringLiteral("brelridadplayer/project/"));
        // Publish did not exist, so it takes its standard name but sits inside the existing
        // lowercase folder.
        QCOMPARE(folders.PublishDir, documents + QStringLiteral("brelridadplayer/Publish/"));
    }
};

BREL_TEST_GUILESS_MAIN(TestAppFolders)
#include "tst_AppFolders.moc"
