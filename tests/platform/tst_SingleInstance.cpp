/*
 * Exercises SingleInstance's lock file and local socket inside a scratch folder given as the
 * runtime folder. tryAcquire succeeds for one holder at a time and frees when that holder is
 * destroyed; a lock recording a process id that no longer runs is taken over, while age alone
 * never frees it. Only a holder may listen, and a file left at the socket path does not stop it.
 */
#include <QtTest>

#include <QProcess>

#include "TestMain.h"
#include "platform/SingleInstance.h"

namespace {

// The id of a process that has certainly ended.
qint64 deadProcessId() {
    // Starts a shell that exits at once and waits for it, so the id returned belongs to no running
    // process; 0 when it cannot start, which the caller rejects.
    QProcess process;
    process.start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("exit 0")});
    if (!process.waitForStarted()) {
        return 0;
    }
    const qint64 pid = process.processId();
    process.waitForFinished();
    return pid;
}

}  // namespace

class TestSingleInstance : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The name is a fixed prefix, a plus and an upper-case GUID in braces; the lock file is that
    // name plus ".lock" in the given folder.
    void lockNameIsFixed() {
        QVERIFY(
            QRegularExpression(QStringLiteral("^mp3player\\+\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-"
                                              "[0-9A-F]{4}-[0-9A-F]{12}\\}$"))
                .match(SingleInstance::lockName())
                .hasMatch());
        QCOMPARE(SingleInstance::lockFilePath(QStringLiteral("/t")),
                 QStringLiteral("/t/") + SingleInstance::lockName() + QStringLiteral(".lock"));
    }

    void secondCopyIsRefusedWhileTheFirstRuns() {
        ScratchFolder dir;
        auto first = std::make_unique<SingleInstance>(dir.path());
        QVERIFY(first->tryAcquire());
        QVERIFY(QFile::exists(SingleInstance::lockFilePath(dir.path())));
        SingleInstance second(dir.path());
        QVERIFY(!second.tryAcquire());
        // Destroying the holder releases the lock, so the third copy acquires it.
        first.reset();  // the first copy ends
        SingleInstance third(dir.path());
        QVERIFY(third.tryAcquire());
    }

    void oldLockOfARunningCopyStillHolds() {
        // However long the first copy runs, its lock is never taken for stale.
        ScratchFolder dir;
        SingleInstance first(dir.path());
        QVERIFY(first.tryAcquire());
        QFile lock(SingleInstance::lockFilePath(dir.path()));
        QVERIFY(lock.open(QIODevice::ReadWrite));
        // Backdating the lock file two days must not let a second copy in while the holder still
        // runs.
        QVERIFY(lock.setFileTime(QDateTime::currentDateTime().addDays(-2),
                                 QFileDevice::FileModificationTime));
        lock.close();
        SingleInstance second(dir.path());
        QVERIFY(!second.tryAcquire());
    }

    void lockOfADeadProcessIsTakenOver() {
        ScratchFolder dir;
        const QString lockPath = SingleInstance::lockFilePath(dir.path());
        QByteArray content;
        {
            // A lock exactly as a real holder writes it, then handed to a process that is gone.
            SingleInstance crashed(dir.path());
            QVERIFY(crashed.tryAcquire());
            content = readAll(lockPath);
        }
        const qint64 deadPid = deadProcessId();
        QVERIFY(deadPid > 0);
        // The first line of the lock holds the holder's process id; writing the dead id there
        // makes the file look left behind by a crashed process, and after the takeover that line
        // holds this process's id.
        QList<QByteArray> lines = content.split('\n');
        QCOMPARE(lines.first(), QByteArray::number(QCoreApplication::applicationPid()));
        lines.first() = QByteArray::number(deadPid);
        dir.write(QFileInfo(lockPath).fileName(), lines.join('\n'));

        SingleInstance next(dir.path());
        QVERIFY(next.tryAcquire());
        QCOMPARE(readAll(lockPath).split('\n').first(),
                 QByteArray::number(QCoreApplication::applicationPid()));
    }

    void twoUsersDoNotMeet() {
        // Each user has a runtime folder of their own; one user's copy never blocks another's.
        ScratchFolder alice;
        ScratchFolder bob;
        SingleInstance first(alice.path());
        SingleInstance second(bob.path());
        QVERIFY(first.tryAcquire());
        QVERIFY(second.tryAcquire());
        QVERIFY(first.listen());
        QVERIFY(second.listen());
        QVERIFY(SingleInstance::socketPath(alice.path()) != SingleInstance::socketPath(bob.path()));
        QVERIFY(QFileInfo(SingleInstance::socketPath(alice.path())).exists());
    }

    void socketLeftByACrashIsReplaced() {
        ScratchFolder dir;
        // A regular file sits where the socket belongs; listen still succeeds.
        dir.write(QFileInfo(SingleInstance::socketPath(dir.path())).fileName(), "left behind");
        SingleInstance next(dir.path());
        QVERIFY(next.tryAcquire());
        QVERIFY(next.listen());
    }

    void onlyTheHolderListens() {
        ScratchFolder dir;
        SingleInstance first(dir.path());
        QVERIFY(first.tryAcquire());
        SingleInstance second(dir.path());
        QVERIFY(!second.tryAcquire());
        // A copy that failed to acquire may not listen, and handOver finds nobody listening.
        QVERIFY(!second.listen());
        // Nobody answers a hand-over until the holder listens.
        QVERIFY(!second.handOver(QStringLiteral("/p/a.ppl"), 300));
    }
};

BREL_TEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_SingleInstance.moc"
