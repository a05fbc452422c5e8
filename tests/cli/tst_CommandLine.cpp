#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

#include "LocalFtpServer.h"
#include "TestEnvironment.h"
#include "TestMain.h"
#include "cli/CommandLine.h"
#include "platform/ZipEngine.h"

namespace {

struct Outcome {
    int status = -1;
    QString out;
    QString err;
};

// Runs a verb in-process with the installation folder `exeDir` and captured streams.
Outcome run(const QStringList& arguments, const QString& exeDir,
            const QString& password = LocalFtpServer::password()) {
    Outcome outcome;
    QTextStream out(&outcome.out);
    QTextStream err(&outcome.err);
    CliContext context;
    context.exeDir = exeDir;
    context.configDir = exeDir;
    context.password = password;
    context.passwordSet = true;
    context.out = &out;
    context.err = &err;
    outcome.status = RunCliVerb(arguments, context);
    out.flush();
    err.flush();
    return outcome;
}

QString lastLine(const QString& text) {
    return text.trimmed().split(QLatin1Char('\n')).last();
}

int closedPort() {
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost)) {
        return 0;
    }
    return probe.serverPort();  // closed when probe goes
}

// An installation folder with a page template, and a project file with one album of one song.
struct ProjectRig {
    ScratchFolder root;
    QString exeDir = root.path() + QStringLiteral("inst/");
    QString project = root.path() + QStringLiteral("my project.ppl");

    bool make() {
        root.write(QStringLiteral("inst/files/publish_page.htm"),
                   "w=%_SWF_WIDTH_% h=%_SWF_HEIGHT_% b=%_SWF_BASE_FOLDER_%");
        QFile document(QStringLiteral(BREL_FIXTURES_DIR "/document/project.xml"));
        if (!document.open(QIODevice::ReadOnly)) {
            return false;
        }
        root.write(QStringLiteral("work/mp3player.xml"), document.readAll());
        root.write(QStringLiteral("work/mp3player.swf"), "FWS movie");
        root.write(QStringLiteral("work/radio/unused.mp3"), "nobody plays this");
        return bool(ZipEngine::pack(root.path() + QStringLiteral("work"), project));
    }
};

}  // namespace

class TestCommandLine : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        // The accepted fingerprints go to a configuration folder of the test's own.
        QVERIFY(m_config.isValid());
        qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
    }

    void unknownVerbListsTheVerbs() {
        const Outcome outcome = run({QStringLiteral("fly")}, QString());
        QCOMPARE(outcome.status, int(kCliUsage));
        QVERIFY(outcome.err.contains(QLatin1String("publish")));
        QVERIFY(outcome.err.contains(QLatin1String("upload")));
        QVERIFY(IsCliVerb({QStringLiteral("upload"), QStringLiteral("x")}));
        QVERIFY(!IsCliVerb({QStringLiteral("song.ppl")}));
    }

    void publish_data() {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("success") << "fresh" << int(kCliSuccess) << "Published";
        QTest::newRow("missing project") << "missing" << int(kCliUsage) << "no project file";
        QTest::newRow("not a project") << "garbage" << int(kCliFailed) << "Incorrect project file";
        QTest::newRow("folder not empty") << "full" << int(kCliUsage) << "--overwrite";
        QTest::newRow("folder not empty, overwrite")
            << "overwrite" << int(kCliSuccess) << "Published";
        QTest::newRow("no folder given") << "usage" << int(kCliUsage) << "usage:";
    }
    void publish() {
        QFETCH(QString, situation);
        QFETCH(int, status);
        QFETCH(QString, message);
        ProjectRig rig;
        QVERIFY(rig.make());
        const QString target = rig.root.path() + QStringLiteral("out dir");
        QStringList arguments{QStringLiteral("publish"), rig.project, target};
        if (situation == QLatin1String("missing")) {
            arguments[1] = rig.root.path() + QStringLiteral("gone.ppl");
        } else if (situation == QLatin1String("garbage")) {
            rig.root.write(QStringLiteral("my project.ppl"), "not a zip");
        } else if (situation == QLatin1String("full") || situation == QLatin1String("overwrite")) {
            rig.root.write(QStringLiteral("out dir/old.txt"), "x");
        } else if (situation == QLatin1String("usage")) {
            arguments.removeLast();
        }
        if (situation == QLatin1String("overwrite")) {
            arguments << QStringLiteral("--overwrite");
        }
        const Outcome outcome = run(arguments, rig.exeDir);
        QCOMPARE(outcome.status, status);
        QVERIFY2(outcome.err.contains(message), qPrintable(outcome.err));
        const QString page = target + QStringLiteral("/musicplayer.htm");
        QCOMPARE(QFile::exists(page), status == kCliSuccess);
        if (status == kCliSuccess) {
            // The same layout as the Publish command: the page sized from the document, the
            // movie in brelmusic, media no song uses left out.
            QCOMPARE(readAll(page), QByteArray("w=400 h=300 b=brelmusic/"));
            QVERIFY(QFile::exists(target + QStringLiteral("/brelmusic/mp3player.swf")));
            QVERIFY(!QFile::exists(target + QStringLiteral("/brelmusic/radio/unused.mp3")));
            QCOMPARE(outcome.out.trimmed(), QDir::toNativeSeparators(page));
        }
    }

    void upload_data() {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("success") << "ok" << int(kCliSuccess) << "3 files sent, 0 unchanged";
        QTest::newRow("wrong password") << "password" << int(kCliFailed) << "530";
        QTest::newRow("server down") << "down" << int(kCliFailed) << "brelplayer upload: ";
        QTest::newRow("no such folder") << "folder" << int(kCliUsage) << "no folder";
        QTest::newRow("unknown protocol") << "protocol" << int(kCliUsage) << "unknown protocol";
    }
    void upload() {
        QFETCH(QString, situation);
        QFETCH(int, status);
        QFETCH(QString, message);
        ScratchFolder local;
        ScratchFolder root;
        local.write(QStringLiteral("musicplayer.htm"), "<html/>");
        local.write(QStringLiteral("brelmusic/mp3player.xml"), "<musicplayer/>");
        local.write(QStringLiteral("brelmusic/radio/a b.mp3"), PatternBytes(100000, 4));
        LocalFtpServer server(root.path());
        START_SERVER(server);
        int port = server.port();
        QString password = LocalFtpServer::password();
        QString folder = local.path();
        QString protocol = QStringLiteral("ftp");
        if (situation == QLatin1String("password")) {
            password = QStringLiteral("wrong");
        } else if (situation == QLatin1String("down")) {
            port = closedPort();
        } else if (situation == QLatin1String("folder")) {
            folder += QStringLiteral("missing");
        } else if (situation == QLatin1String("protocol")) {
            protocol = QStringLiteral("gopher");
        }
        const QStringList arguments{QStringLiteral("upload"),     folder,
                                    QStringLiteral("--protocol"), protocol,
                                    QStringLiteral("--host"),     QStringLiteral("127.0.0.1"),
                                    QStringLiteral("--port"),     QString::number(port),
                                    QStringLiteral("--user"),     LocalFtpServer::user(),
                                    QStringLiteral("--passive")};
        const Outcome outcome = run(arguments, local.path() + QStringLiteral("noinst/"), password);
        QCOMPARE(outcome.status, status);
        QVERIFY2(outcome.err.contains(message), qPrintable(outcome.err));
        if (status != kCliSuccess) {
            QVERIFY(filesBelow(root.path()).isEmpty());
            return;
        }
        QCOMPARE(lastLine(outcome.err), message);
        // Not on a terminal: one plain line per file.
        QVERIFY(outcome.err.contains(QLatin1String("(1 of 3) /")));
        const Outcome again = run(arguments, local.path() + QStringLiteral("noinst/"), password);
        QCOMPARE(again.status, int(kCliSuccess));
        QCOMPARE(lastLine(again.err), QStringLiteral("0 files sent, 3 unchanged"));
        const Outcome all = run(arguments + QStringList{QStringLiteral("--all")},
                                local.path() + QStringLiteral("noinst/"), password);
        QCOMPARE(lastLine(all.err), QStringLiteral("3 files sent, 0 unchanged"));
    }

    // An unknown certificate fails with its fingerprint; naming it trusts it from then on, and
    // naming another one trusts nothing.
    void unknownCertificate() {
        ScratchFolder local;
        ScratchFolder root;
        QTemporaryDir keys;
        local.write(QStringLiteral("musicplayer.htm"), "<html/>");
        LocalFtpServer::Options options;
        options.tlsCertificate = keys.filePath(QStringLiteral("server.pem"));
        LocalFtpServer server(root.path(), options);
        START_SERVER(server);
        QStringList arguments{QStringLiteral("upload"),     local.path(),
                              QStringLiteral("--protocol"), QStringLiteral("ftps"),
                              QStringLiteral("--host"),     QStringLiteral("127.0.0.1"),
                              QStringLiteral("--port"),     QString::number(server.port()),
                              QStringLiteral("--user"),     LocalFtpServer::user(),
                              QStringLiteral("--passive")};
        const QString exeDir = local.path() + QStringLiteral("noinst/");
        const Outcome refused = run(arguments, exeDir);
        QCOMPARE(refused.status, int(kCliUntrusted));
        const qsizetype at = refused.err.indexOf(QLatin1String("--accept-fingerprint SHA256:"));
        QVERIFY2(at > 0, qPrintable(refused.err));
        const QString fingerprint = refused.err.mid(at + 21).trimmed();
        QVERIFY(filesBelow(root.path()).isEmpty());

        const Outcome wrong = run(arguments + QStringList{QStringLiteral("--accept-fingerprint"),
                                                          QStringLiteral("SHA256:notthisone")},
                                  exeDir);
        QCOMPARE(wrong.status, int(kCliUntrusted));
        QVERIFY(wrong.err.contains(fingerprint));

        const Outcome accepted = run(
            arguments + QStringList{QStringLiteral("--accept-fingerprint"), fingerprint}, exeDir);
        QCOMPARE(accepted.status, int(kCliSuccess));
        QCOMPARE(readAll(root.path() + QStringLiteral("musicplayer.htm")), QByteArray("<html/>"));
        // Remembered: the next run needs no option.
        QCOMPARE(run(arguments, exeDir).status, int(kCliSuccess));
    }

private:
    QTemporaryDir m_config;
};

BREL_TEST_GUILESS_MAIN(TestCommandLine)
#include "tst_CommandLine.moc"
