/*
 * Checks how OutsideRequests opens a project named from outside the window. It covers a direct
 * request, a request made while the start wizard or another modal dialog is up, and a request from
 * a later launch of the real program. Requests never act inside open or deliver but take effect
 * from the event loop, which is why results are awaited with QTRY. In the last test this process
 * plays the running copy by holding the SingleInstance lock and listening. The program's
 * executable, started as a second process, hands its file over through the requested signal.
 */
#include <QtTest>

#include <QApplication>
#include <QDialog>
#include <QProcess>
#include <QSignalSpy>

#include "ProjectRig.h"
#include "TestMain.h"
#include "app/OutsideRequests.h"
#include "platform/SingleInstance.h"
#include "shell/ProjectController.h"

namespace {

// Upper bound for the later launch to start, hand its file over and end.
constexpr int kProcessTimeoutMs = 20000;

// A project saved to a file and closed again, so opening it shows in the window's state.
QString savedAndClosedProject(ProjectRig& rig, const QString& name) {
    const QString file = rig.savedProject(name);
    rig.window->projects().CloseProject();
    return file;
}

// Runs the program's executable as a later launch for this user (the runtime folder given)
// and returns once it ended; the test's event loop keeps running meanwhile, so the first copy
// (this process) can answer.
struct Launch {
    // Stays -1 when the launch did not start, timed out or did not end normally.
    int exitCode = -1;
    QByteArray output;
};
Launch launchSecondCopy(const QString& runtime, const QStringList& arguments,
                        const QString& workingFolder) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(workingFolder);
    process.setProcessChannelMode(QProcess::MergedChannels);
    // Waiting on the spy runs the event loop, so this process's SingleInstance can answer the
    // later launch. QProcess::waitForFinished would block without processing those events.
    QSignalSpy finished(&process, &QProcess::finished);
    process.start(QStringLiteral(BREL_EXE_DIR "/brelplayer"), arguments);
    if (!process.waitForStarted() || !finished.wait(kProcessTimeoutMs)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAll()};
}

}  // namespace

class TestOutsideRequests : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Empties the recent-projects store so that the first entry checked after opening comes from
    // this row alone.
    void init() { clearRecentStore(); }

    // "<file>" is a project saved before; "<broken>" a file that is no archive.
    void projectNamedFromOutside_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("modifiedBefore");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<bool>("opens");
        QTest::newRow("project file") << QStringLiteral("<file>") << false << QStringList() << true;
        QTest::newRow("missing file")
            << QStringLiteral("gone.ppl") << false
            << QStringList{QStringLiteral("The project file you selected does not exist!")}
            << false;
        QTest::newRow("not a project")
            << QStringLiteral("<broken>") << false
            << QStringList{QStringLiteral("Incorrect project file")} << false;
        QTest::newRow("unsaved changes are asked about")
            << QStringLiteral("<file>") << true
            << QStringList{QStringLiteral("Do you want to save changes to this project?")} << false;
    }
    void projectNamedFromOutside() {
        QFETCH(QString, name);
        QFETCH(bool, modifiedBefore);
        QFETCH(QStringList, messages);
        QFETCH(bool, opens);
        ProjectRig rig;
        // For "gone.ppl" the path names a file that is never created.
        QString file = rig.root.path() + name;
        if (name == QStringLiteral("<file>")) {
            file = savedAndClosedProject(rig, QStringLiteral("song list.ppl"));
        } else if (name == QStringLiteral("<broken>")) {
            file = rig.root.write(QStringLiteral("broken.ppl"), "not a zip archive");
        }
        // A new, modified project makes opening another one ask first whether to save it.
        if (modifiedBefore) {
            rig.newProject();
            rig.makeModified();
        }
        const QString before = rig.window->projectFilePath();
        rig.dialogs.clearShown();
        // One Cancel per expected message. Cancelling the save question keeps the current project,
        // and cancelling an error only dismisses it.
        for (int i = 0; i < messages.size(); ++i) {
            rig.dialogs.expectMessage(UserDialogs::Answer::Cancel);
        }
        OutsideRequests requests(rig.window.get());
        requests.open(file);
        // Nothing happens inside the call: the project opens from the event loop.
        QCOMPARE(rig.dialogs.shown().size(), 0);
        if (opens) {
            QTRY_COMPARE(rig.window->projectFilePath(), file);
            QVERIFY(!rig.window->documentPath().isEmpty());
            QCOMPARE(rig.recent().value(0), file);
        } else {
            QTRY_COMPARE(rig.dialogs.shownTexts(), messages);
            // A failed or cancelled open leaves the window on the project it had before.
            QCOMPARE(rig.window->projectFilePath(), before);
        }
        // Checked again after a successful open, so an open that also shows a message fails.
        QCOMPARE(rig.dialogs.shownTexts(), messages);
    }

    void startWizardGivesWayToANamedProject() {
        ProjectRig rig;
        const QString file = savedAndClosedProject(rig, QStringLiteral("a.ppl"));
        OutsideRequests requests(rig.window.get());
        // The wizard runs its own modal loop: the request arrives from inside it.
        QString modalName;
        QTimer whileModal;
        // Polls every 50 ms for a modal widget. Once the wizard's modal loop is running, it
        // delivers the file from inside it and stops the timer so the file is delivered only once.
        connect(&whileModal, &QTimer::timeout, this, [&] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                whileModal.stop();
                modalName = modal->objectName();
                requests.deliver(file);
            }
        });
        whileModal.start(50);
        rig.window->setStartWizardPending(true);
        rig.window->activateWindow();
        QTRY_COMPARE(rig.window->projectFilePath(), file);
        QCOMPARE(modalName, QStringLiteral("frmWizard"));
        // The wizard was closed to let the named project open.
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
    }

    void anotherDialogIsWaitedFor() {
        ProjectRig rig;
        const QString file = savedAndClosedProject(rig, QStringLiteral("a.ppl"));
        QDialog other(rig.window.get());
        other.setModal(true);
        other.show();
        QTRY_COMPARE(QApplication::activeModalWidget(), &other);
        OutsideRequests requests(rig.window.get());
        requests.deliver(file);
        // Waiting three retry periods shows the request keeps waiting, without closing the foreign
        // dialog or opening anything.
        QTest::qWait(3 * OutsideRequests::kRetryMs);
        QVERIFY(other.isVisible());
        QCOMPARE(rig.window->projectFilePath(), QString());
        other.accept();
        // Once the dialog is gone, a later retry opens the project.
        QTRY_COMPARE(rig.window->projectFilePath(), file);
    }

    // The running copy is this process; the later launch is the real program.
    void laterLaunchHandsItsFileOver_data() {
        QTest::addColumn<bool>("relative");
        QTest::newRow("absolute path") << false;
        QTest::newRow("relative to the later launch's folder") << true;
    }
    void laterLaunchHandsItsFileOver() {
        QFETCH(bool, relative);
        ProjectRig rig;
        // Hidden so that the check below shows the handover brought the window back.
        rig.window->hide();
        const QString file = savedAndClosedProject(rig, QStringLiteral("handed over.ppl"));
        const QString runtime = rig.root.path() + QStringLiteral("runtime");
        QVERIFY(QDir().mkpath(runtime));
        // Made private to the owner, like an XDG runtime folder, before the lock is taken there.
        QVERIFY(QFile::setPermissions(
            runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        // This process holds the lock, so the launched program finds a running copy and passes its
        // arguments on.
        SingleInstance first(runtime);
        QVERIFY(first.tryAcquire());
        QVERIFY(first.listen());
        OutsideRequests requests(rig.window.get());
        connect(&first, &SingleInstance::requested, &requests, &OutsideRequests::deliver);

        const Launch second = launchSecondCopy(
            runtime, {relative ? QStringLiteral("handed over.ppl") : file}, rig.root.path());
        QCOMPARE(second.exitCode, 0);
        QCOMPARE(second.output, QByteArray());
        QTRY_COMPARE(rig.window->projectFilePath(), file);
        QVERIFY(rig.window->isVisible());

        // Without a file the running copy only comes to the front.
        rig.window->hide();
        // With no arguments, the window must show again but keep the project opened before.
        const Launch plain = launchSecondCopy(runtime, {}, rig.root.path());
        QCOMPARE(plain.exitCode, 0);
        QVERIFY(rig.window->isVisible());
        QCOMPARE(rig.window->projectFilePath(), file);
    }
};

BREL_TEST_MAIN(TestOutsideRequests)
#include "tst_OutsideRequests.moc"
