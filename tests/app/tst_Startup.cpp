/*
 * Starts the whole application through StartApplication with scripted dialogs. It checks what
 * start-up and closing do to the settings file, the work, scratch, project and publish folders,
 * the auto-refresh action and the dialogs created. Rig gives each test its own installation, data
 * and temporary folders. Without user folder inputs the settings file lives in the installation
 * folder; with them it moves into the user's configuration folder and the installation folder is
 * left untouched. Settings-file tests compare exact text, which fixes key order, preserved
 * spelling and the keys appended for missing values. A refused write is reported once during
 * start-up and then after every later write.
 */
#include <QtTest>

#include <QAction>
#include <QApplication>
#include <QDialog>

#include "ScriptedDialogs.h"
#include "TestMain.h"
#include "app/AppStartup.h"

namespace {

// Hidden and system entries are included so that leftovers such as .hidden count.
constexpr QDir::Filters kEveryEntry =
    QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;

// One start of the program with its own installation, data and temporary folders.
class Rig {
public:
    Rig() { QDir().mkpath(exeDir); }

    AppWindows start() {
        // Only three inputs and no user folders, so the settings file is read and written in the
        // installation folder that iniPath names.
        return StartApplication({exeDir, PrepareAppDataDir(dataBase), tempBase}, dialogs);
    }
    QString iniPath() const { return exeDir + QStringLiteral("brelmusicplayer.ini"); }
    // dataBase has no trailing slash, so the separator is added here.
    QString workDir() const { return dataBase + QStringLiteral("/BrelRidadPlayer/Work/"); }
    void writeIni(const QByteArray& content) const {
        root.write(QStringLiteral("exe/brelmusicplayer.ini"), content);
    }

    ScratchFolder root;
    QString exeDir = root.path() + QStringLiteral("exe/");
    QString dataBase = root.path() + QStringLiteral("data");
    QString tempBase = root.path() + QStringLiteral("tmp");
    ScriptedDialogs dialogs;
};

QAction* autoRefreshAction(TfrmMain* window) {
    return window->findChild<QAction*>(QStringLiteral("miAutoRefresh"));
}

}  // namespace

class TestStartup : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void firstRunCreatesTheSettingsFile() {
        Rig rig;
        const AppWindows windows = rig.start();
        const QString exe = rig.exeDir;
        // The exact text fixes the key order a first run writes: language, the three folders, both
        // songs empty, then the three flags set to 1.
        QCOMPARE(QString::fromUtf8(readAll(rig.iniPath())),
                 QStringLiteral("[Settings]\nLanguage=en\n") + QStringLiteral("defmf=") + exe +
                     QStringLiteral("files/ridad/\ndefif=") + exe +
                     QStringLiteral("files/image/\ndefpf=") + exe +
                     QStringLiteral("Publish/\ndefs1=\ndefs2=\ncbdefs=1\nbsan=1\nautorefresh=1\n"));
        QVERIFY(rig.dialogs.shown().isEmpty());

        TfrmMain* main = windows.frmMain.get();
        QCOMPARE(main->windowTitle(), QStringLiteral("Brellin Durud Ridad Player"));
        QCOMPARE(QApplication::applicationDisplayName(),
                 QStringLiteral("Brellin Durud Ridad Player"));
        QCOMPARE(main->settings().Language, QStringLiteral("en"));
        QVERIFY(autoRefreshAction(main)->isChecked());
        QVERIFY(main->previewAutoRefresh());
        QVERIFY(main->previewMoviePath().isEmpty());
        const AppFolders& folders = main->folders();
        QCOMPARE(folders.WorkDir, rig.workDir());
        // Only the prefix inside the temporary base is checked, not the rest of the scratch
        // folder's name.
        QVERIFY2(
            folders.ScratchDir.startsWith(rig.tempBase + QStringLiteral("/Mp3PlayerProjectTest-")),
            qPrintable(folders.ScratchDir));
        QCOMPARE(main->projectDialogFolder(), exe + QStringLiteral("Project/"));
        // Start-up must create all four folders, not only name them.
        for (const QString& folder :
             {folders.WorkDir, folders.ScratchDir, folders.ProjectDir, folders.PublishDir}) {
            QVERIFY2(QFileInfo(folder).isDir(), qPrintable(folder));
        }
    }

    void installedStartWritesIntoTheUsersFolders() {
        Rig rig;
        const QString home = rig.root.path() + QStringLiteral("home/");
        QVERIFY(QDir().mkpath(home + QStringLiteral("Music")));
        QVERIFY(QDir().mkpath(home + QStringLiteral("Pictures")));
        // Configuration folder, then three folders. The music and pictures entries become defmf
        // and defif, and the project and publish folders go below the second entry.
        const UserFolderInputs user{home + QStringLiteral(".config"), home,
                                    home + QStringLiteral("Music"),
                                    home + QStringLiteral("Pictures")};
        const AppWindows windows = StartApplication(
            {rig.exeDir, PrepareAppDataDir(rig.dataBase), rig.tempBase, user}, rig.dialogs);
        const QString ini = home + QStringLiteral(".config/BrelRidadPlayer/brelmusicplayer.ini");
        QCOMPARE(QString::fromUtf8(readAll(ini)),
                 QStringLiteral("[Settings]\nLanguage=en\ndefmf=") + home +
                     QStringLiteral("Music/\ndefif=") + home + QStringLiteral("Pictures/\ndefpf=") +
                     home +
                     QStringLiteral("BrelRidadPlayer/Publish/\ndefs1=\ndefs2=\ncbdefs=1\n"
                                    "bsan=1\nautorefresh=1\n"));
        // Owner read and write only. QFile::permissions also reports the User bits because the
        // file's owner is the current user.
        QCOMPARE(QFile::permissions(ini), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                              QFileDevice::ReadUser | QFileDevice::WriteUser);
        QCOMPARE(windows.frmMain->projectDialogFolder(),
                 home + QStringLiteral("BrelRidadPlayer/Project/"));
        QVERIFY(QFileInfo(windows.frmMain->projectDialogFolder()).isDir());
        QVERIFY(windows.frmMain->close());
        // The installation folder stays as it was: empty.
        QCOMPARE(QDir(rig.exeDir).entryList(kEveryEntry), QStringList());
        QVERIFY(rig.dialogs.shown().isEmpty());
    }

    void projectOnTheCommandLineTakesTheWizardsPlace() {
        Rig rig;
        const QString missing = rig.root.path() + QStringLiteral("gone.ppl");
        // The answer for the missing-file message is queued before start-up.
        rig.dialogs.expectMessage(UserDialogs::Answer::Ok);
        const AppWindows windows = StartApplication(
            {rig.exeDir, PrepareAppDataDir(rig.dataBase), rig.tempBase}, rig.dialogs, missing);
        // A wizard showing up would run its own modal loop: it is noted and closed.
        QString modalSeen;
        QTimer guard;
        // Any modal dialog that appears is recorded and rejected, so a wizard cannot block the
        // test.
        connect(&guard, &QTimer::timeout, this, [&modalSeen] {
            if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                modalSeen = modal->objectName();
                modal->reject();
            }
        });
        guard.start(50);
        // Opened from the event loop once the window is up, as main() shows it.
        QVERIFY(rig.dialogs.shown().isEmpty());
        windows.frmMain->show();
        windows.frmMain->activateWindow();
        QTRY_COMPARE(rig.dialogs.shownTexts(),
                     QStringList{QStringLiteral("The project file you selected does not exist!")});
        QTest::qWait(300);
        // No modal dialog appeared within 300 ms after the error, so the named file took the
        // wizard's place even though it failed to open.
        QCOMPARE(modalSeen, QString());
    }

    void handWrittenFileIsReadAndCorrected() {
        // A lower-case section name and keys in any case; a deleted music folder and song.
        Rig rig;
        QVERIFY(QDir().mkpath(rig.exeDir + QStringLiteral("pics")));
        // A comment line before the section, a lower-case section name and keys in three
        // spellings. defif names an existing folder and is kept.
        rig.writeIni(
            "; kept\n[settings]\nlanguage=de\nDEFMF=/deleted/music/\ndefif=" + rig.exeDir.toUtf8() +
            "pics/\ndefs1=/deleted/a.mp3\nCbDefs=0\ndefFtpHost=ftp.example.com\n");
        const AppWindows windows = rig.start();
        const AppSettings& s = windows.frmMain->settings();
        QCOMPARE(s.Language, QStringLiteral("de"));
        QCOMPARE(s.cbdefs, 0);
        // The deleted music folder is replaced by the default and the deleted song is emptied,
        // while defFtpHost is passed through unchanged.
        QCOMPARE(s.defmf, rig.exeDir + QStringLiteral("files/ridad/"));
        QCOMPARE(s.defif, rig.exeDir + QStringLiteral("pics/"));
        QCOMPARE(s.defs1, QString());
        QCOMPARE(s.defFtpHost, QStringLiteral("ftp.example.com"));
        // Corrections are written in place, keeping the key spelling and the comment. Missing keys
        // are appended in the order defpf, defs2, bsan, autorefresh.
        QCOMPARE(QString::fromUtf8(readAll(rig.iniPath())),
                 QStringLiteral("; kept\n[settings]\nlanguage=de\nDEFMF=") + rig.exeDir +
                     QStringLiteral("files/ridad/\ndefif=") + rig.exeDir +
                     QStringLiteral("pics/\ndefs1=\nCbDefs=0\ndefFtpHost=ftp.example.com\ndefpf=") +
                     rig.exeDir + QStringLiteral("Publish/\ndefs2=\nbsan=1\nautorefresh=1\n"));
        QVERIFY(rig.dialogs.shown().isEmpty());
    }

    void autoRefreshAtStartup_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<QByteArray>("written");
        // Only the value 1 counts as on, so 7 is read as off and written back as 0. Hexadecimal
        // 0x1 reads as 1, and text that is no number falls back to the default, on.
        QTest::newRow("missing") << QByteArray() << true << QByteArray("autorefresh=1");
        QTest::newRow("1") << QByteArray("autorefresh=1") << true << QByteArray("autorefresh=1");
        QTest::newRow("0") << QByteArray("autorefresh=0") << false << QByteArray("autorefresh=0");
        QTest::newRow("7") << QByteArray("autorefresh=7") << false << QByteArray("autorefresh=0");
        // The rewritten key keeps its spelling, AutoRefresh.
        QTest::newRow("hex 1") << QByteArray("AutoRefresh=0x1") << true
                               << QByteArray("AutoRefresh=1");
        QTest::newRow("not a number")
            << QByteArray("autorefresh=on") << true << QByteArray("autorefresh=1");
    }
    void autoRefreshAtStartup() {
        QFETCH(QByteArray, line);
        QFETCH(bool, checked);
        QFETCH(QByteArray, written);
        Rig rig;
        rig.writeIni("[Settings]\nLanguage=en\n" + line + "\n");
        const AppWindows windows = rig.start();
        QCOMPARE(autoRefreshAction(windows.frmMain.get())->isChecked(), checked);
        QCOMPARE(windows.frmMain->previewAutoRefresh(), checked);
        QCOMPARE(windows.frmMain->settings().autorefresh, checked ? 1 : 0);
        const QList<QByteArray> lines = readAll(rig.iniPath()).split('\n');
        // Exactly one matching line and one section header: the corrected value replaces the old
        // line instead of adding a second key or a second [Settings] section.
        QCOMPARE(lines.count(written), 1);
        QCOMPARE(lines.count("[Settings]"), 1);
    }

    void togglingAutoRefreshWritesAtOnce() {
        Rig rig;
        const AppWindows windows = rig.start();
        QAction* action = autoRefreshAction(windows.frmMain.get());
        // Auto refresh starts on, so the triggers switch it off, on, off. Each change must reach
        // the file at once as its last line.
        for (const bool on : {false, true, false}) {
            action->trigger();
            QCOMPARE(action->isChecked(), on);
            QCOMPARE(windows.frmMain->previewAutoRefresh(), on);
            QVERIFY(
                readAll(rig.iniPath()).endsWith(on ? "\nautorefresh=1\n" : "\nautorefresh=0\n"));
        }
    }

    void refusedSettingsWriteIsShownOnce_data() {
        QTest::addColumn<bool>("iniIsFolder");
        QTest::newRow("settings file is a folder") << true;
        QTest::newRow("installation folder under a regular file") << false;
    }
    void refusedSettingsWriteIsShownOnce() {
        QFETCH(bool, iniIsFolder);
        Rig rig;
        // Two ways to make every write of the settings file fail: a folder at its path, or an
        // installation folder that cannot be created because a regular file sits where a parent
        // folder must be.
        if (iniIsFolder) {
            QVERIFY(QDir().mkpath(rig.iniPath()));
        } else {
            rig.root.write(QStringLiteral("file"), "a regular file");
            rig.exeDir = rig.root.path() + QStringLiteral("file/exe/");
        }
        // Both cases name the full settings path; in the second, iniPath follows the changed
        // exeDir.
        const QString expected = QStringLiteral("Unable to write to ") + rig.iniPath();
        rig.dialogs.expectMessage(UserDialogs::Answer::Ok);
        const AppWindows windows = rig.start();
        // Start-up shows the refusal once, as an error.
        QCOMPARE(rig.dialogs.shownTexts(), QStringList{expected});
        QCOMPARE(rig.dialogs.shown().first().kind, UserDialogs::Kind::Error);
        // The failed write leaves the setting in memory unchanged, so auto refresh stays on.
        QVERIFY(autoRefreshAction(windows.frmMain.get())->isChecked());

        // After start-up every refused write is reported: a toggle, then the close.
        rig.dialogs.expectMessage(UserDialogs::Answer::Ok);
        autoRefreshAction(windows.frmMain.get())->trigger();
        rig.dialogs.expectMessage(UserDialogs::Answer::Ok);
        QVERIFY(windows.frmMain->close());
        // One message comes from start-up, one from the toggle and one from closing.
        QCOMPARE(rig.dialogs.shownTexts(), QStringList(3, expected));
    }

    void workFolderLeftByAnEarlierRunIsEmptied() {
        Rig rig;
        const QString work = rig.workDir();
        // Leftovers of an earlier run: a file, a nested folder and a hidden file.
        rig.root.write(QStringLiteral("data/BrelRidadPlayer/Work/mp3player.xml"), "<musicplayer/>");
        rig.root.write(QStringLiteral("data/BrelRidadPlayer/Work/radio/a.mp3"), "ID3");
        rig.root.write(QStringLiteral("data/BrelRidadPlayer/Work/.hidden"), "x");
        const AppWindows windows = rig.start();
        QVERIFY(QFileInfo(work).isDir());
        // The folder is kept but emptied of every entry, hidden ones included.
        QCOMPARE(QDir(work).entryList(kEveryEntry), QStringList());
    }

    void dialogsAreCreatedInOrder() {
        Rig rig;
        const AppWindows windows = rig.start();
        QStringList created;
        // children() lists objects in the order they were added, so this collects the dialogs in
        // creation order. Each must be a hidden child of the main window.
        for (QObject* child : windows.frmMain->children()) {
            if (auto* dialog = qobject_cast<QDialog*>(child)) {
                QCOMPARE(dialog->parentWidget(), windows.frmMain.get());
                QVERIFY(!dialog->isVisible());
                created << QString::fromLatin1(dialog->metaObject()->className()) +
                               QLatin1Char(':') + dialog->objectName();
            }
        }
        QCOMPARE(created, (QStringList{
                              QStringLiteral("TfrmPlayerOptions:frmPlayerOptions"),
                              QStringLiteral("TfrmBF:frmBF"),
                              QStringLiteral("TfrmDefSet:frmDefSet"),
                              QStringLiteral("TfrmAbout:frmAbout"),
                              QStringLiteral("TfrmSelectPD:frmSelectPD"),
                              QStringLiteral("TfrmEmbedWizard:frmEmbedWizard"),
                              QStringLiteral("TfrmPublishing:frmPublishing"),
                              QStringLiteral("TfrmFtpSetting:frmFtpSetting"),
                              QStringLiteral("TfrmFtpModule:frmFtpModule"),
                              QStringLiteral("TfrmPublishUrl:frmPublishUrl"),
                              QStringLiteral("TfrmPaypalLink:frmPaypalLink"),
                          }));
        QCOMPARE(windows.frmMain->objectName(), QStringLiteral("frmMain"));
    }

    void closingSavesDefaultsEmptiesWorkAndRemovesScratch() {
        Rig rig;
        const AppWindows windows = rig.start();
        TfrmMain* main = windows.frmMain.get();
        rig.root.write(QStringLiteral("data/BrelRidadPlayer/Work/radio/a.mp3"), "ID3");
        // Created so that defs2 names an existing file, since the settings reader empties a song
        // setting whose file is missing.
        const QString song = rig.root.write(QStringLiteral("song.mp3"), "ID3");
        // Changed in memory only, so closing must write both values to the settings file.
        main->settings().cbdefs = 0;
        main->settings().defs2 = song;
        const QString scratch = main->folders().ScratchDir;
        QVERIFY(QFileInfo(scratch).isDir());
        QVERIFY(main->close());
        // The scratch folder belongs to this run alone.
        QVERIFY(!QFileInfo::exists(scratch));
        const QByteArray ini = readAll(rig.iniPath());
        QVERIFY(ini.contains("\ncbdefs=0\n"));
        const QByteArray songLine = "\ndefs2=" + song.toUtf8() + "\n";
        QVERIFY(ini.contains(songLine));
        // Closing also empties the work folder of the file added after start-up.
        QCOMPARE(QDir(rig.workDir()).entryList(kEveryEntry), QStringList());
        QVERIFY(rig.dialogs.shown().isEmpty());
    }
};

BREL_TEST_MAIN(TestStartup)
#include "tst_Startup.moc"
