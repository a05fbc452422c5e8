/*
 * Checks that each menu item and button of the main window reaches its command, judged by what the
 * command puts in front of the user. Each row names a control and the expected prompt. The test
 * opens a fresh project in a ProjectRig, scripts a cancel for that kind of prompt, and counts the
 * file dialogs, gallery calls and message boxes already recorded. It then triggers the control and
 * lets whatWasShown describe the first new prompt. Scripted answers left unused fail the test, so
 * a command that asked for something else fails too.
 */
#include <QtTest>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QTimer>

#include "ProjectRig.h"
#include "TestMain.h"

namespace {

using Answer = UserDialogs::Answer;

// What running a command put in front of the user, in words a table can hold.
QString whatWasShown(ProjectRig& rig, const QString& modalClass, qsizetype foldersBefore,
                     qsizetype gallerySkinsBefore, qsizetype boxesBefore) {
    // A modal dialog caught by class name is checked first, then a new file dialog, the skin
    // gallery and a message box. With none of them, an empty document path tells a Close apart
    // from a command that showed nothing.
    if (!modalClass.isEmpty()) {
        return QStringLiteral("dialog ") + modalClass;
    }
    const QStringList& folders = rig.dialogs.fileDialogFolders();
    if (folders.size() > foldersBefore) {
        const QString& folder = folders.last();
        // The project and user folders get fixed names so rows do not depend on the scratch path.
        if (folder == rig.folders().ProjectDir) {
            return QStringLiteral("file dialog in project folder");
        }
        return folder == rig.folders().UserDir ? QStringLiteral("file dialog in user folder")
                                               : QStringLiteral("file dialog in ") + folder;
    }
    if (rig.skins.askedWithSkinIds.size() > gallerySkinsBefore) {
        return QStringLiteral("skin gallery");
    }
    if (rig.dialogs.shownTexts().size() > boxesBefore) {
        return QStringLiteral("box: ") + rig.dialogs.shownTexts().last();
    }
    return rig.window->documentPath().isEmpty() ? QStringLiteral("no project")
                                                : QStringLiteral("nothing");
}

}  // namespace

// Each menu item and button of the project, skin, options and publishing commands reaches the
// command behind it (the window hands them to a controller each).
class TestCommandWiring : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void controlRunsItsCommand_data();
    void controlRunsItsCommand();
};

void TestCommandWiring::controlRunsItsCommand_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("shown");
    const QString options = QStringLiteral("dialog TfrmPlayerOptions");
    const QString projectFiles = QStringLiteral("file dialog in project folder");
    // All six controls open the same options dialog.
    for (const char* control : {"mnDefaultSettings", "mnDisplayOptions", "mnTextLabels",
                                "btnDefaultSettings", "btnDisplayOptions", "btnTextLabels"}) {
        QTest::newRow(control) << QString::fromLatin1(control) << options;
    }
    QTest::newRow("miDefSet") << QStringLiteral("miDefSet") << QStringLiteral("dialog TfrmDefSet");
    QTest::newRow("bbPaypalLink") << QStringLiteral("bbPaypalLink")
                                  << QStringLiteral("dialog TfrmPaypalLink");
    QTest::newRow("miFtpSetting") << QStringLiteral("miFtpSetting")
                                  << QStringLiteral("dialog TfrmFtpSetting");
    for (const char* control : {"miOPL", "ToolButton2", "miSPL", "ToolButton3", "miSas"}) {
        QTest::newRow(control) << QString::fromLatin1(control) << projectFiles;
    }
    QTest::newRow("miIPD") << QStringLiteral("miIPD")
                           << QStringLiteral("file dialog in user folder");
    for (const char* control : {"miNew", "ToolButton1", "miCS"}) {
        QTest::newRow(control) << QString::fromLatin1(control) << QStringLiteral("skin gallery");
    }
    QTest::newRow("miUpdatePlayer")
        << QStringLiteral("miUpdatePlayer")
        << QStringLiteral(
               "box: Player file in your project will be replaced with the one that "
               "comes with the software installation.\nAre you sure?");
    for (const char* control : {"miClose", "ToolButton4"}) {
        QTest::newRow(control) << QString::fromLatin1(control) << QStringLiteral("no project");
    }
}

void TestCommandWiring::controlRunsItsCommand() {
    QFETCH(QString, control);
    QFETCH(QString, shown);
    ProjectRig rig;
    rig.window->settings().cbdefs = 0;
    rig.newProject();
    QVERIFY(!rig.window->isModified());
    // Every way a command can ask is answered with a cancel; only what is shown counts.
    if (shown.startsWith(QStringLiteral("file dialog"))) {
        // An empty file name answers the file dialog as cancelled.
        rig.dialogs.expectFile(QString());
    } else if (shown == QStringLiteral("skin gallery")) {
        rig.skins.expectCancel();
    } else if (shown.startsWith(QStringLiteral("box: "))) {
        rig.dialogs.expectMessage(Answer::Cancel);
    }
    QString modalClass;
    bool answered = false;
    if (shown.startsWith(QStringLiteral("dialog "))) {
        // The lambda records the class of the modal dialog that opens and rejects it, so the
        // command returns.
        answerModal<QDialog>(answered, [&modalClass](QDialog* dialog) {
            modalClass = QString::fromLatin1(dialog->metaObject()->className());
            dialog->reject();
        });
    }
    // Counted before the trigger so that only prompts from this command are compared.
    const qsizetype folders = rig.dialogs.fileDialogFolders().size();
    const qsizetype gallery = rig.skins.askedWithSkinIds.size();
    const qsizetype boxes = rig.dialogs.shownTexts().size();
    // Menu items are looked up first, then buttons. A button must be enabled, since clicking a
    // disabled one runs nothing.
    if (auto* item = rig.window->findChild<QAction*>(control)) {
        item->trigger();
    } else {
        auto* button = rig.window->findChild<QAbstractButton*>(control);
        QVERIFY2(button != nullptr, qPrintable(control));
        QVERIFY(button->isEnabled());
        button->click();
    }
    QCOMPARE(whatWasShown(rig, modalClass, folders, gallery, boxes), shown);
    // Every scripted answer, including each skin choice, must have been used.
    QVERIFY(rig.dialogs.allConsumed());
    QVERIFY(rig.skins.choices.isEmpty());
}

BREL_TEST_MAIN(TestCommandWiring)
#include "tst_CommandWiring.moc"
