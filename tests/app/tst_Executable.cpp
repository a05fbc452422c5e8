/*
 * Runs copies of the built program as separate processes and checks what they print, their exit
 * codes and their single-instance lock. Installation copies the command, and unless told otherwise
 * the window program, into a scratch folder. It starts them with private home, temporary, XDG and
 * runtime folders, so a run neither sees nor leaves anything outside that folder. Tests either
 * wait for the process to end or poll lockHolder until the lock file names the running process.
 * stop ends any process still running when a test is done.
 */
#include <QtTest>

#include <QProcess>

#include "TestMain.h"
#include "platform/SingleInstance.h"

namespace {

// Generous bound for a process to start, or for its lock file to name it.
constexpr int kStartTimeoutMs = 15000;

// Paths relative to the installation root. answersWithoutAWindow also compares this list with the
// files found below the root after a run.
const QStringList kProgramFiles{QStringLiteral("exe/brelplayer"),
                                QStringLiteral("exe/brelplayer-window")};

// A copy of the program in a folder of its own (the executable's folder is its installation
// folder, and Qt resolves links to find it), run offscreen with private home and temp folders.
// The command alone, without the window program beside it, is what a broken installation has.
class Installation {
public:
    enum class Files { Both, CommandOnly };
    explicit Installation(Files files = Files::Both) {
        for (const char* sub : {"exe", "home", "tmp", "data", "config", "runtime"}) {
            QDir().mkpath(m_root.path() + QString::fromLatin1(sub));
        }
        // The runtime folder, where the lock file lives, is made private to the owner, as an XDG
        // runtime folder is expected to be.
        QFile::setPermissions(
            m_root.path() + QStringLiteral("runtime"),
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        m_exe = m_root.path() + kProgramFiles.first();
        // CommandOnly copies only the first entry, the command, so the window program is absent.
        const QStringList copied =
            files == Files::Both ? kProgramFiles : QStringList{kProgramFiles.first()};
        m_copied = true;
        for (const QString& file : copied) {
            const QString target = m_root.path() + file;
            // The && chain stops copying once a step fails and keeps m_copied false. isReady
            // reports this, so a test stops before running a partial installation.
            m_copied =
                m_copied &&
                QFile::copy(QStringLiteral(BREL_EXE_DIR "/") + QFileInfo(file).fileName(),
                            target) &&
                QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                  QFileDevice::ExeOwner);
        }
    }
    bool isReady() const { return m_copied; }
    QString lockPath() const {
        return SingleInstance::lockFilePath(m_root.path() + QStringLiteral("runtime"));
    }

    // Offscreen, or with the X11 platform and no display, where a window start would fail.
    enum class Display { Offscreen, None };
    QString root() const { return m_root.path(); }

    void start(QProcess& process, const QStringList& arguments = {},
               Display display = Display::Offscreen) const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        const QString root = m_root.path();
        env.insert(QStringLiteral("HOME"), root + QStringLiteral("home"));
        env.insert(QStringLiteral("TMPDIR"), root + QStringLiteral("tmp"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), root + QStringLiteral("data"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), root + QStringLiteral("config"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), root + QStringLiteral("runtime"));
        // xcb with DISPLAY and WAYLAND_DISPLAY removed makes any attempt to open a window fail, so
        // only answers given before a display is needed can succeed.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"),
                   display == Display::None ? QStringLiteral("xcb") : QStringLiteral("offscreen"));
        if (display == Display::None) {
            env.remove(QStringLiteral("DISPLAY"));
            env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        }
        process.setProcessEnvironment(env);
        // Merged channels let one readAll see both standard output and error messages.
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(m_exe, arguments);
    }

    // The process id written in the lock file, 0 when there is none.
    qint64 lockHolder() const { return readAll(lockPath()).split('\n').first().toLongLong(); }

private:
    ScratchFolder m_root;
    QString m_exe;
    bool m_copied = false;
};

// Asks a process to end first and kills it only if it has not finished after five seconds. A
// process that already ended is left alone.
void stop(QProcess& process) {
    if (process.state() == QProcess::NotRunning) {
        return;
    }
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished();
    }
}

}  // namespace

class TestExecutable : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Answered from any terminal: no display is opened (none could be), nothing is written.
    void answersWithoutAWindow_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QStringList>("saying");
        // Usage errors exit with code 2, help and version with 0. Each row lists fragments that
        // the merged output must contain.
        QTest::newRow("help") << QStringList{QStringLiteral("--help")} << 0
                              << QStringList{QStringLiteral("Usage: "), QStringLiteral("[FILE]"),
                                             QStringLiteral("--version"),
                                             QStringLiteral("\n  publish  "),
                                             QStringLiteral("\n  upload  ")};
        QTest::newRow("version") << QStringList{QStringLiteral("--version")} << 0
                                 << QStringList{QStringLiteral("Brellin Durud Ridad Player 4.")};
        QTest::newRow("unknown option")
            << QStringList{QStringLiteral("--frobnicate")} << 2
            << QStringList{QStringLiteral("frobnicate"), QStringLiteral("--help")};
        QTest::newRow("two files") << QStringList{QStringLiteral("a.ppl"), QStringLiteral("b.ppl")}
                                   << 2 << QStringList{QStringLiteral("One project file at most.")};
    }
    void answersWithoutAWindow() {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QStringList, saying);
        Installation install;
        QVERIFY(install.isReady());
        QProcess process;
        // With Display::None, a row that tried to open a window would fail.
        install.start(process, arguments, Installation::Display::None);
        QVERIFY(process.waitForFinished(kStartTimeoutMs));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        const QString output = QString::fromUtf8(process.readAll());
        QCOMPARE(process.exitCode(), exitCode);
        for (const QString& text : saying) {
            QVERIFY2(output.contains(text), qPrintable(output));
        }
        // Only the two copied programs may be below the root, so any file written to the private
        // home, temporary, XDG or runtime folders fails the row.
        QCOMPARE(filesBelow(install.root()), kProgramFiles);
    }

    // The verbs need nothing but the command; a window start without the window program says
    // so instead of failing silently.
    void commandWithoutTheWindowProgram() {
        Installation install(Installation::Files::CommandOnly);
        QVERIFY(install.isReady());
        QProcess verb;
        // A verb's help needs neither the window program nor a display.
        install.start(verb, {QStringLiteral("upload"), QStringLiteral("--help")},
                      Installation::Display::None);
        QVERIFY(verb.waitForFinished(kStartTimeoutMs));
        const QString verbOutput = QString::fromUtf8(verb.readAll());
        QCOMPARE(verb.exitCode(), 0);
        QVERIFY2(verbOutput.contains(QStringLiteral("--remote-dir")), qPrintable(verbOutput));

        QProcess window;
        // A plain start needs the window program, so its absence must give exit code 1 and a
        // message saying so.
        install.start(window, {}, Installation::Display::None);
        QVERIFY(window.waitForFinished(kStartTimeoutMs));
        const QString windowOutput = QString::fromUtf8(window.readAll());
        QCOMPARE(window.exitCode(), 1);
        QVERIFY2(windowOutput.contains(QStringLiteral("cannot start the window program")),
                 qPrintable(windowOutput));
    }

    void secondCopyEndsAtOnceAndACrashedLockDoesNotBlock() {
        Installation install;
        QVERIFY(install.isReady());

        QProcess first;
        install.start(first);
        QVERIFY(first.waitForStarted());
        // The lock counts as taken once the first process has written its own id into the lock
        // file.
        QTRY_COMPARE_WITH_TIMEOUT(install.lockHolder(), first.processId(), kStartTimeoutMs);

        QProcess second;
        QElapsedTimer clock;
        clock.start();
        // The second copy must end within five seconds with code 0 and no output. The first must
        // keep running and the lock must still name it.
        install.start(second);
        QVERIFY(second.waitForFinished(5000));
        qInfo("second copy ended after %lld ms", clock.elapsed());
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(second.readAll(), QByteArray());
        QCOMPARE(first.state(), QProcess::Running);
        QCOMPARE(install.lockHolder(), first.processId());

        // A crash leaves the lock file behind; the next start takes it over and keeps running.
        first.kill();
        QVERIFY(first.waitForFinished());
        QVERIFY(QFile::exists(install.lockPath()));
        QProcess third;
        install.start(third);
        QVERIFY(third.waitForStarted());
        QTRY_COMPARE_WITH_TIMEOUT(install.lockHolder(), third.processId(), kStartTimeoutMs);
        // Checking again after half a second shows the third copy did not end after taking the
        // lock over.
        QTest::qWait(500);
        QCOMPARE(third.state(), QProcess::Running);
        stop(third);
    }
};

BREL_TEST_GUILESS_MAIN(TestExecutable)
#include "tst_Executable.moc"
