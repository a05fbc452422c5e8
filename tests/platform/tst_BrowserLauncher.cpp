// Opening an address in the browser: the opener's verdict reaches the caller, a browser that
// keeps running counts as opened and is left running, and a failing one is reported.
#include <QtTest>

#include <csignal>

#include "TestMain.h"
#include "platform/BrowserLauncher.h"

namespace {

// Opens `url` with `opener` and waits for the verdict; -1 when none came.
int verdict(const QStringList& opener, const QUrl& url, int graceMs = 300) {
    BrowserLauncher launcher;
    launcher.setOpener(opener);
    launcher.setGraceMilliseconds(graceMs);
    int result = -1;
    launcher.open(url, [&result](bool opened) { result = opened ? 1 : 0; });
    return QTest::qWaitFor([&result] { return result >= 0; }, 10000) ? result : -1;
}

QStringList shell(const QString& script) {
    return {QStringLiteral("/bin/sh"), QStringLiteral("-c"), script, QStringLiteral("opener")};
}

}  // namespace

class TestBrowserLauncher : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void reportsWhatTheOpenerSays_data() {
        QTest::addColumn<QStringList>("opener");
        QTest::addColumn<int>("opened");
        QTest::newRow("browser took it") << QStringList{QStringLiteral("true")} << 1;
        QTest::newRow("browser refused to start") << QStringList{QStringLiteral("false")} << 0;
        QTest::newRow("no such opener")
            << QStringList{QStringLiteral("/nonexistent/xdg-open")} << 0;
        QTest::newRow("fails after a moment") << shell(QStringLiteral("sleep 0.1; exit 4")) << 0;
    }
    void reportsWhatTheOpenerSays() {
        QFETCH(QStringList, opener);
        QFETCH(int, opened);
        QCOMPARE(verdict(opener, QUrl(QStringLiteral("http://127.0.0.1:1/t/page.htm"))), opened);
    }

    void passesTheAddressAsItStands() {
        ScratchFolder scratch;
        const QString out = scratch.path() + QStringLiteral("url.txt");
        const QUrl url(QStringLiteral("http://127.0.0.1:4242/tok_-en/My%20Page.htm"));
        QCOMPARE(
            verdict(shell(QStringLiteral("printf %s \"$1\" > '") + out + QStringLiteral("'")), url),
            1);
        QCOMPARE(readAll(out), QByteArray("http://127.0.0.1:4242/tok_-en/My%20Page.htm"));
    }

    // A browser started by the opener runs in the foreground: it counts as opened after the
    // grace time and goes on running after the launcher is gone.
    void aBrowserStillRunningIsLeftRunning() {
        ScratchFolder scratch;
        const QString pidFile = scratch.path() + QStringLiteral("pid");
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(verdict(shell(QStringLiteral("echo $$ > '") + pidFile +
                               QStringLiteral("'; exec sleep 30")),
                         QUrl(QStringLiteral("http://127.0.0.1:1/")), 300),
                 1);
        QVERIFY(timer.elapsed() < 5000);
        const pid_t pid = readAll(pidFile).trimmed().toInt();
        QVERIFY(pid > 0);
        QTest::qWait(200);
        QCOMPARE(::kill(pid, 0), 0);  // still there
        ::kill(pid, SIGTERM);
    }
};

BREL_TEST_MAIN(TestBrowserLauncher)
#include "tst_BrowserLauncher.moc"
