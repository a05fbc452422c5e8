/*
 * Starts the application as an installed program whose data folder is a copy of the shipped data
 * and whose user has a private home. It then installs a skin package through scripted dialogs. It
 * checks that the package lands in the user's skins folder, and that the skin gallery prefers the
 * user's copy of a skin over the shipped one and otherwise falls back to the shipped skins.
 * Finally it checks that the data folder holds the same files after closing as before.
 */
#include <QtTest>

#include "ScriptedDialogs.h"
#include "TestMain.h"
#include "ZipTestSupport.h"
#include "app/AppStartup.h"
#include "platform/FolderCopy.h"
#include "player/uSelectPD.h"
#include "shell/SkinsController.h"

namespace {

// An installed program: a copy of the shipped data as its read-only data folder, and a user
// with a home of their own.
class InstalledRig {
public:
    InstalledRig() {
        // A failed copy fails the test at once, since every later check depends on the shipped
        // data.
        if (const Result copied = CopyFolderTree(QStringLiteral(BREL_DATA_DIR), dataDir); !copied) {
            QTest::qFail(qPrintable(copied.message()), __FILE__, __LINE__);
        }
        QDir().mkpath(home + QStringLiteral("Documents"));
        // This file list, taken before the start, is compared after closing to show the data
        // folder was never written.
        shipped = filesBelow(dataDir);
    }

    AppWindows start() {
        const UserFolderInputs user{home + QStringLiteral(".config"),
                                    home + QStringLiteral("Documents"), home, home};
        return StartApplication({dataDir, PrepareAppDataDir(home + QStringLiteral(".local/share")),
                                 root.path() + QStringLiteral("tmp"), user},
                                dialogs);
    }

    ScratchFolder root;
    QString dataDir = root.path() + QStringLiteral("share/brelplayer/");
    QString home = root.path() + QStringLiteral("home/");
    QStringList shipped;
    ScriptedDialogs dialogs;
};

}  // namespace

class TestInstalledLayout : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void installedPlayerDesignsAreTheUsersOwn() {
        InstalledRig rig;
        const AppWindows windows = rig.start();
        TfrmMain* main = windows.frmMain.get();
        const QString package = rig.root.path() + QStringLiteral("skins.zip");
        // "fresh" is a skin the data folder lacks; "mini-pebble" is the user's own copy of a
        // shipped skin.
        QVERIFY(ZipTestSupport::writeArchive(package,
                                             {{"fresh/mp3player.xml", "<musicplayer/>"},
                                              {"fresh/mp3player.swf", "new"},
                                              {"mini-pebble/mp3player.xml", "<musicplayer/>"},
                                              {"mini-pebble/mp3player.swf", "my own pebble"}}));
        // Scripted answers are used in order: the file dialog returns the package, then the
        // completion message is confirmed.
        rig.dialogs.expectFile(package);
        rig.dialogs.expectMessage(UserDialogs::Answer::Ok);
        main->skins().InstallPlayerDesign();
        QCOMPARE(rig.dialogs.shownTexts(), QStringList{QStringLiteral("Installation complete")});
        // The package dialog starts among the user's documents, not in the read-only data.
        QCOMPARE(rig.dialogs.fileDialogFolders().last(), rig.home + QStringLiteral("Documents/"));

        const QString mine = rig.home + QStringLiteral(".local/share/BrelRidadPlayer/Skins/");
        QCOMPARE(main->folders().UserSkinsDir, mine);
        QCOMPARE(readAll(mine + QStringLiteral("fresh/mp3player.swf")), QByteArray("new"));

        // The gallery offers the new skin beside the shipped ones, and the user's copy of a
        // shipped skin in its place.
        TfrmSelectPD* gallery = windows.dialogs.frmSelectPD;
        gallery->prepare(main->folders().ExeDir, QStringLiteral("fresh"));
        QCOMPARE(gallery->chosenMoviePath(), mine + QStringLiteral("fresh/mp3player.swf"));
        gallery->reject();
        gallery->prepare(main->folders().ExeDir, QStringLiteral("mini-pebble"));
        QCOMPARE(gallery->chosenMoviePath(), mine + QStringLiteral("mini-pebble/mp3player.swf"));
        // A skin with no user copy resolves into the read-only data folder.
        gallery->prepare(main->folders().ExeDir, QStringLiteral("vinyl-sleeve"));
        QCOMPARE(gallery->chosenMoviePath(),
                 rig.dataDir + QStringLiteral("Skins/vinyl-sleeve/mp3player.swf"));
        gallery->reject();

        QVERIFY(main->close());
        QCOMPARE(filesBelow(rig.dataDir), rig.shipped);
    }
};

BREL_TEST_MAIN(TestInstalledLayout)
#include "tst_InstalledLayout.moc"
