/*
 * Checks that failing or misplaced saves do not damage project files. An unreadable project
 * document stops Save, Save As and Publish with the document's save error and leaves no output.
 * Saving into the program's working or scratch folder is refused with a single error box. Hidden
 * leftovers of an interrupted save are removed at the next save or open. Each case builds a fresh
 * ProjectRig, queues answers for the dialogs it expects, runs one command and then checks the
 * disk, the boxes shown and the window state.
 */
#include <QtTest>

#include "ProjectRig.h"
#include "TestMain.h"
#include "shell/ProjectContainer.h"
#include "shell/ProjectController.h"
#include "shell/PublishingController.h"

namespace {

using Answer = UserDialogs::Answer;

// Builds a QString from UTF-8 text, so the literals below may hold any character.
QString s(const char* text) {
    return QString::fromUtf8(text);
}

// The whole text of the refusal box; it is compared in full, so a change to the message must be
// made here too.
const QString kRefused =
    s("A project cannot be saved in the program's working folder, which is emptied when the "
      "program ends.\nPlease choose another folder.");

// Lists a folder's files with hidden and system ones included, so dot-named leftovers show up. The
// list is sorted by name, so it compares directly, and subfolders are left out by the Files
// filter.
QStringList hiddenFilesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

}  // namespace

class TestProjectFileSafety : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The media clean-up before packing or publishing cannot read the document: the command
    // stops with the document's save error instead of packing or publishing a broken project.
    void unreadableDocumentStopsSaveAndPublish_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("boxes");  // error boxes shown before the clean-up's
        // The test answers this many earlier boxes plus one more for the final save error: none
        // for Save As, one for Save and seven for Publish.
        QTest::newRow("Save As") << s("save as") << 0;
        QTest::newRow("Save") << s("save") << 1;
        QTest::newRow("Publish") << s("publish") << 7;
    }
    void unreadableDocumentStopsSaveAndPublish() {
        QFETCH(QString, command);
        QFETCH(int, boxes);
        ProjectRig rig;
        rig.newProject();
        rig.makeModified();
        // Overwriting the document with an unterminated XML fragment makes it unreadable, while
        // the project still counts as modified.
        QFile broken(rig.window->documentPath());
        QVERIFY(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
        broken.write("<musicplayer><station");
        broken.close();
        const QString file = rig.root.path() + s("broken.ppl");
        const QString site = rig.root.path() + s("site/");
        QDir().mkpath(site);
        // The loop uses <= so one extra OK is queued for the save error itself; for Publish that
        // is eight answers.
        for (int i = 0; i <= boxes; ++i) {
            rig.dialogs.expectMessage(Answer::Ok);
        }
        // Publish asks for a folder. Save on a project with no file yet asks for a file, as Save
        // As does.
        if (command == s("publish")) {
            rig.dialogs.expectFolder(site);
            rig.window->publishing().PublishProject();
        } else {
            rig.dialogs.expectFile(file);
            if (command == s("save")) {
                rig.window->projects().SaveProject();
            } else {
                rig.window->projects().SaveProjectAs();
            }
        }
        QVERIFY(rig.dialogs.allConsumed());
        QCOMPARE(rig.dialogs.shownTexts().size(), boxes + 1);
        QCOMPARE(rig.dialogs.shownTexts().last(), s("Error in saving XML file"));
        // Nothing may be produced: no project file and no hidden partial files in the publish
        // folder. The project must stay modified, the window enabled and the wait panel closed.
        QVERIFY(!QFileInfo::exists(file));
        QVERIFY(hiddenFilesIn(site).isEmpty());
        QVERIFY(rig.window->isModified());
        QVERIFY(rig.window->isEnabled());
        QVERIFY(!rig.waitPanelShown());
    }

    void projectFileInAProgramFolderIsRefused_data() {
        QTest::addColumn<QString>("folder");  // "work" or "scratch", then a subfolder
        QTest::addColumn<bool>("saveAs");
        QTest::newRow("Save As into the working folder") << s("work") << true;
        QTest::newRow("Save As into the working folder's radio") << s("work/radio") << true;
        QTest::newRow("first Save into the working folder") << s("work") << false;
        QTest::newRow("Save As into the scratch folder") << s("scratch") << true;
    }
    void projectFileInAProgramFolderIsRefused() {
        QFETCH(QString, folder);
        QFETCH(bool, saveAs);
        ProjectRig rig;
        rig.newProject();
        rig.makeModified();
        // The first part of the folder column picks the program folder, and section() keeps what
        // follows the first slash. So "work/radio" gives radio/mine.ppl below the working folder,
        // while "work" gives an empty part.
        const QString base =
            folder.startsWith(s("work")) ? rig.folders().WorkDir : rig.folders().ScratchDir;
        const QString file = base + folder.section(QLatin1Char('/'), 1) + s("/mine.ppl");
        rig.dialogs.expectFile(file);
        rig.dialogs.expectMessage(Answer::Ok);
        if (saveAs) {
            rig.window->projects().SaveProjectAs();
        } else {
            rig.window->projects().SaveProject();
        }
        // Only the one refusal box may appear, as an error. The project keeps no file path and the
        // recent list stays empty.
        QCOMPARE(rig.dialogs.shownTexts(), QStringList{kRefused});
        QCOMPARE(rig.dialogs.shown().first().kind, UserDialogs::Kind::Error);
        QVERIFY(!QFileInfo::exists(file));
        QVERIFY(rig.window->isModified());
        QVERIFY(rig.window->projectFilePath().isEmpty());
        QVERIFY(rig.recent().isEmpty());
        QVERIFY(rig.window->isEnabled());
        QVERIFY(!rig.waitPanelShown());
    }

    void leftoversOfAKilledSaveGoAtTheNextSaveOrOpen_data() {
        QTest::addColumn<bool>("open");
        QTest::newRow("next save") << false;
        QTest::newRow("next open") << true;
    }
    void leftoversOfAKilledSaveGoAtTheNextSaveOrOpen() {
        QFETCH(bool, open);
        ProjectRig rig;
        // Brackets would form a character class in a wildcard pattern, so the final expectation
        // holds only if leftovers are matched by their literal name.
        const QString file = rig.savedProject(s("song [book].ppl"));
        QCOMPARE(hiddenFilesIn(rig.root.path()), QStringList{s("song [book].ppl")});
        // What a save killed before its rename leaves: its own temporary file and libzip's.
        const QString prefix = rig.root.path() + SaveLeftoverPrefix(file);
        QCOMPARE(prefix, rig.root.path() + s(".song [book].ppl.saving"));
        rig.root.write(SaveLeftoverPrefix(file), "half an archive");
        rig.root.write(SaveLeftoverPrefix(file) + s(".Xy12Ab"), "half an archive");
        // Another project's leftovers and the user's own files stay.
        rig.root.write(s(".other.ppl.saving.Xy12Ab"), "not ours");
        rig.root.write(s("song [book].ppl.saving"), "the user's");
        // Either path must remove the leftovers without showing any dialog.
        if (open) {
            rig.window->projects().CloseProject();
            rig.dialogs.expectFile(file);
            rig.window->projects().OpenProject();
            QCOMPARE(rig.window->projectFilePath(), file);
        } else {
            rig.makeModified();
            rig.window->projects().SaveProject();
            QVERIFY(!rig.window->isModified());
        }
        QVERIFY(rig.dialogs.shown().isEmpty());
        // Both of this project's leftovers are gone. The other project's hidden file and the
        // user's visible file, the same name without the dot, remain.
        QCOMPARE(hiddenFilesIn(rig.root.path()),
                 (QStringList{s(".other.ppl.saving.Xy12Ab"), s("song [book].ppl"),
                              s("song [book].ppl.saving")}));
    }
};

BREL_TEST_MAIN(TestProjectFileSafety)
#include "tst_ProjectFileSafety.moc"
