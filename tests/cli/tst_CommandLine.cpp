/*
 * Runs each command-line verb in the same process through RunCliVerb and checks its exit status,
 * its standard output and its error text. The run helper builds a CliContext whose installation
 * and configuration folders are one given folder and whose password counts as given, then collects
 * both streams into an Outcome. ProjectRig packs a small project archive and an installation page
 * template for the publish cases. The upload and identity cases start a local FTP, FTPS or SFTP
 * server on a scratch folder and compare what reached it. initTestCase moves the configuration
 * home to a temporary folder before any case runs, so accepted fingerprints stay inside the test.
 */
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

#include "AnyLocalServer.h"
#include "TestEnvironment.h"
#include "TestMain.h"
#include "cli/CommandLine.h"
#include "platform/TrustedHosts.h"
#include "platform/ZipEngine.h"

namespace {

// What one verb run left behind; status keeps -1 until RunCliVerb's return value is stored into
// it.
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
    // Marks the password as given even when it is empty, so the verb uses the one passed in, which
    // is the local server's by default.
    context.passwordSet = true;
    context.out = &out;
    context.err = &err;
    outcome.status = RunCliVerb(arguments, context);
    // QTextStream buffers its text, so both streams are flushed before the strings are copied out;
    // without this the Outcome could miss the last messages.
    out.flush();
    err.flush();
    return outcome;
}

// trimmed drops the final newline first, so "a\nb\n" gives "b" and not an empty string; empty text
// gives an empty line.
QString lastLine(const QString& text) {
    return text.trimmed().split(QLatin1Char('\n')).last();
}

// Listens on any free local port only to learn its number; the probe closes at the end of the
// scope, so a connection there is refused. Returns 0 when the probe cannot listen.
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
    // Both paths lie inside the scratch root; the project file name holds a space, so the verb
    // must receive it as one argument.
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
        // Set before any case runs, so every later run reads and writes trusted identities under
        // m_config.
        qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
    }

    void unknownVerbListsTheVerbs() {
        // An empty installation folder is enough here, since an unknown verb fails before anything
        // is read.
        const Outcome outcome = run({QStringLiteral("fly")}, QString());
        QCOMPARE(outcome.status, int(kCliUsage));
        QVERIFY(outcome.err.contains(QLatin1String("publish")));
        QVERIFY(outcome.err.contains(QLatin1String("upload")));
        // IsCliVerb judges by the first argument alone: "upload" counts even with a stray second
        // argument, while a project file name does not.
        QVERIFY(IsCliVerb({QStringLiteral("upload"), QStringLiteral("x")}));
        QVERIFY(!IsCliVerb({QStringLiteral("song.ppl")}));
    }

    // --help answers on standard output with the verb's own usage; an unknown option is a
    // usage error that names it.
    void verbHelp_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        // Pieces the output must contain; the first one must also start it, and an empty list
        // means no output at all.
        QTest::addColumn<QStringList>("out");
        QTest::addColumn<QString>("err");
        QTest::newRow("publish --help")
            << QStringList{QStringLiteral("publish"), QStringLiteral("--help")} << int(kCliSuccess)
            << QStringList{QStringLiteral("Usage: brelplayer publish [options] PROJECT DIR\n"),
                           QStringLiteral("--overwrite")}
            << QString();
        // -h after other arguments still prints help and succeeds, without complaining about the
        // folder given before it.
        QTest::newRow("upload -h, other arguments ignored")
            << QStringList{QStringLiteral("upload"), QStringLiteral("somewhere"),
                           QStringLiteral("-h")}
            << int(kCliSuccess)
            << QStringList{QStringLiteral("Usage: brelplayer upload [options] DIR\n"),
                           QStringLiteral("--accept-fingerprint <SHA256:...>"),
                           QStringLiteral("--dry-run")}
            << QString();
        QTest::newRow("check --help")
            << QStringList{QStringLiteral("check"), QStringLiteral("--help")} << int(kCliSuccess)
            << QStringList{QStringLiteral("Usage: brelplayer check [options] PROJECT\n"),
                           QStringLiteral("--timeout <SECONDS>")}
            << QString();
        // An unknown option fails with the usage status, prints nothing on output, and the error
        // is exactly one line naming the option without its dashes.
        QTest::newRow("unknown option")
            << QStringList{QStringLiteral("upload"), QStringLiteral("--frobnicate"),
                           QStringLiteral("dir")}
            << int(kCliUsage) << QStringList()
            << QStringLiteral("brelplayer upload: Unknown option 'frobnicate'.\n");
    }
    void verbHelp() {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QStringList, out);
        QFETCH(QString, err);
        const Outcome outcome = run(arguments, QString());
        QCOMPARE(outcome.status, status);
        QCOMPARE(outcome.err, err);
        // Output must be empty exactly when no pieces are expected, so help never leaks onto the
        // error stream and errors never onto output.
        QCOMPARE(outcome.out.isEmpty(), out.isEmpty());
        for (const QString& text : out) {
            QVERIFY2(outcome.out.contains(text), qPrintable(outcome.out));
        }
        if (!out.isEmpty()) {
            QVERIFY2(outcome.out.startsWith(out.first()), qPrintable(outcome.out));
        }
    }

    void publish_data() {
        // situation selects how publish() damages the rig before running: a missing project, a
        // non-zip project, a non-empty target with or without --overwrite, or no target at all.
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
            // Points the verb at a project path that was never written.
            arguments[1] = rig.root.path() + QStringLiteral("gone.ppl");
        } else if (situation == QLatin1String("garbage")) {
            // Overwrites the packed project with bytes that are not a zip archive.
            rig.root.write(QStringLiteral("my project.ppl"), "not a zip");
        } else if (situation == QLatin1String("full") || situation == QLatin1String("overwrite")) {
            // Puts a file in the target folder so it is no longer empty.
            rig.root.write(QStringLiteral("out dir/old.txt"), "x");
        } else if (situation == QLatin1String("usage")) {
            // Drops the target folder, leaving only the project argument.
            arguments.removeLast();
        }
        if (situation == QLatin1String("overwrite")) {
            arguments << QStringLiteral("--overwrite");
        }
        const Outcome outcome = run(arguments, rig.exeDir);
        QCOMPARE(outcome.status, status);
        QVERIFY2(outcome.err.contains(message), qPrintable(outcome.err));
        const QString page = target + QStringLiteral("/musicplayer.htm");
        // The page must exist exactly on success; each failing situation leaves no page in the
        // target.
        QCOMPARE(QFile::exists(page), status == kCliSuccess);
        if (status == kCliSuccess) {
            // The same layout as the Publish command: the page sized from the document, the
            // movie in brelmusic, media no song uses left out.
            QCOMPARE(readAll(page), QByteArray("w=400 h=300 b=brelmusic/"));
            QVERIFY(QFile::exists(target + QStringLiteral("/brelmusic/mp3player.swf")));
            QVERIFY(!QFile::exists(target + QStringLiteral("/brelmusic/radio/unused.mp3")));
            // On success standard output carries only the page path, with the platform's
            // separators.
            QCOMPARE(outcome.out.trimmed(), QDir::toNativeSeparators(page));
        }
    }

    void upload_data() {
        QTest::addColumn<QString>("protocol");
        QTest::addColumn<QString>("situation");
        QTest::addColumn<int>("status");
        // The pattern is compiled with MultilineOption, so ^ and $ match at each line of the error
        // text, not just its ends.
        QTest::addColumn<QString>("message");  // a pattern the messages match
        // Three rows for each of the three protocols, nine in all, then two rows that do not
        // depend on a server.
        for (const char* protocol : {"ftp", "ftps", "sftp"}) {
            const QString name = QString::fromLatin1(protocol);
            QTest::addRow("%s: success", protocol)
                << name << "ok" << int(kCliSuccess) << "^3 files sent, 0 unchanged$";
            // SFTP logs in by key here: one the server does not know stands for the password.
            QTest::addRow("%s: wrong password", protocol)
                << name << "password" << int(kCliFailed)
                << (name == QLatin1String("sftp") ? "upload: .*(denied|[Aa]uthentication)"
                                                  : "upload: .*530");
            QTest::addRow("%s: server down", protocol)
                << name << "down" << int(kCliFailed) << "^brelplayer upload: .*connect";
        }
        // Only plain FTP is used here, since a missing local folder must fail before any
        // connection.
        QTest::newRow("no such folder") << "ftp"
                                        << "folder" << int(kCliUsage) << "no folder";
        // The server still starts as FTP (see the constructor call below); only the verb is told
        // gopher.
        QTest::newRow("unknown protocol") << "gopher"
                                          << "protocol" << int(kCliUsage) << "unknown protocol";
    }
    void upload() {
        QFETCH(QString, protocol);
        QFETCH(QString, situation);
        QFETCH(int, status);
        QFETCH(QString, message);
        ScratchFolder local;
        ScratchFolder root;
        local.write(QStringLiteral("musicplayer.htm"), "<html/>");
        local.write(QStringLiteral("brelmusic/mp3player.xml"), "<musicplayer/>");
        // Three files in all, one in a subfolder with a space in its name, so a first upload
        // reports 3 files sent.
        local.write(QStringLiteral("brelmusic/radio/a b.mp3"), PatternBytes(100000, 4));
        // The server's identity is accepted where the program looks for it.
        AnyLocalServer::Options options;
        options.trustFile = TrustedHosts::defaultPath();
        AnyLocalServer server(
            protocol == QLatin1String("gopher") ? QStringLiteral("ftp") : protocol, root.path(),
            options);
        START_ANY_SERVER(server);
        const FtpSettings settings = server.settings();
        int port = server.port();
        QString password = settings.password;
        QString key = settings.sshKeyFile;
        QString folder = local.path();
        if (situation == QLatin1String("password")) {
            password = QStringLiteral("wrong");
            // Only SFTP has a key file: it gets a key the server does not know, while FTP and FTPS
            // keep an empty key and fail on the wrong password alone.
            key = key.isEmpty() ? key : server.strangerKey();
        } else if (situation == QLatin1String("down")) {
            // A port nothing listens on, so the connection is refused.
            port = closedPort();
        } else if (situation == QLatin1String("folder")) {
            // A path under the local folder that was never created.
            folder += QStringLiteral("missing");
        }
        QStringList arguments{QStringLiteral("upload"),       folder,
                              QStringLiteral("--protocol"),   protocol,
                              QStringLiteral("--host"),       QStringLiteral("127.0.0.1"),
                              QStringLiteral("--port"),       QString::number(port),
                              QStringLiteral("--user"),       settings.login,
                              QStringLiteral("--remote-dir"), server.remoteFolder(),
                              QStringLiteral("--passive")};
        // The key option is added only when the server uses key login, which here means SFTP.
        if (!key.isEmpty()) {
            arguments << QStringLiteral("--key") << key;
        }
        // An installation folder that does not exist: upload needs no installation files.
        const QString exeDir = local.path() + QStringLiteral("noinst/");
        const Outcome outcome = run(arguments, exeDir, password);
        QCOMPARE(outcome.status, status);
        const QRegularExpression pattern(message, QRegularExpression::MultilineOption);
        QVERIFY2(outcome.err.contains(pattern), qPrintable(outcome.err));
        // Each failing run must leave the server's root empty, so nothing was half uploaded.
        if (status != kCliSuccess) {
            QVERIFY(filesBelow(root.path()).isEmpty());
            return;
        }
        // The summary must be the very last line of the error text, after the per-file lines.
        QVERIFY(lastLine(outcome.err).contains(pattern));
        // Not on a terminal: one plain line per file.
        QVERIFY(outcome.err.contains(QLatin1String("(1 of 3) /")));
        // Every local file must arrive byte for byte under the same relative path.
        for (const QString& file : filesBelow(local.path())) {
            QCOMPARE(readAll(root.path() + file), readAll(local.path() + file));
        }
        // Running again with the same arguments sends nothing: all 3 files count as unchanged.
        const Outcome again = run(arguments, exeDir, password);
        QCOMPARE(again.status, int(kCliSuccess));
        QCOMPARE(lastLine(again.err), QStringLiteral("0 files sent, 3 unchanged"));
        // --all sends all 3 files again even though none changed.
        const Outcome all = run(arguments + QStringList{QStringLiteral("--all")}, exeDir, password);
        QCOMPARE(lastLine(all.err), QStringLiteral("3 files sent, 0 unchanged"));
    }

    // Only the two protocols with a server identity: plain FTP has no certificate or host key to
    // check.
    void unknownIdentity_data() {
        QTest::addColumn<QString>("protocol");
        QTest::newRow("FTP over TLS: certificate") << QStringLiteral("ftps");
        QTest::newRow("SFTP: host key") << QStringLiteral("sftp");
    }
    // An unknown certificate or host key fails with its fingerprint; naming it trusts it from
    // then on, and naming another one trusts nothing.
    void unknownIdentity() {
        QFETCH(QString, protocol);
        ScratchFolder local;
        ScratchFolder root;
        local.write(QStringLiteral("musicplayer.htm"), "<html/>");
        AnyLocalServer::Options options;
        options.trustFile = TrustedHosts::defaultPath();
        // The server is not recorded as trusted, so the first connection meets an unknown
        // identity.
        options.trusted = false;
        AnyLocalServer server(protocol, root.path(), options);
        START_ANY_SERVER(server);
        const FtpSettings settings = server.settings();
        QStringList arguments{QStringLiteral("upload"),       local.path(),
                              QStringLiteral("--protocol"),   protocol,
                              QStringLiteral("--host"),       QStringLiteral("127.0.0.1"),
                              QStringLiteral("--port"),       QString::number(server.port()),
                              QStringLiteral("--user"),       settings.login,
                              QStringLiteral("--remote-dir"), server.remoteFolder(),
                              QStringLiteral("--passive")};
        if (!settings.sshKeyFile.isEmpty()) {
            arguments << QStringLiteral("--key") << settings.sshKeyFile;
        }
        const QString exeDir = local.path() + QStringLiteral("noinst/");
        const QString password = settings.password;
        const Outcome refused = run(arguments, exeDir, password);
        // The unknown identity gives its own status, distinct from a plain failure, and the run
        // stops there.
        QCOMPARE(refused.status, int(kCliUntrusted));
        // The fingerprint printed is the one of the server's own key file.
        const QString fingerprint = server.fingerprint();
        QVERIFY(fingerprint.startsWith(QLatin1String("SHA256:")));
        // The error names the exact option and value that would accept this server.
        QVERIFY2(refused.err.contains(QStringLiteral("--accept-fingerprint ") + fingerprint),
                 qPrintable(refused.err));
        QVERIFY(filesBelow(root.path()).isEmpty());

        // A fingerprint that does not match is refused the same way, and the error still shows the
        // real one.
        const Outcome wrong = run(arguments + QStringList{QStringLiteral("--accept-fingerprint"),
                                                          QStringLiteral("SHA256:notthisone")},
                                  exeDir, password);
        QCOMPARE(wrong.status, int(kCliUntrusted));
        QVERIFY(wrong.err.contains(fingerprint));
        QVERIFY(filesBelow(root.path()).isEmpty());

        // The matching fingerprint is accepted and the one file is uploaded in the same run.
        const Outcome accepted =
            run(arguments + QStringList{QStringLiteral("--accept-fingerprint"), fingerprint},
                exeDir, password);
        QCOMPARE(accepted.status, int(kCliSuccess));
        QCOMPARE(lastLine(accepted.err), QStringLiteral("1 files sent, 0 unchanged"));
        QCOMPARE(readAll(root.path() + QStringLiteral("musicplayer.htm")), QByteArray("<html/>"));
        // Remembered: the next run needs no option.
        QCOMPARE(run(arguments, exeDir, password).status, int(kCliSuccess));
    }

private:
    // Temporary configuration home for the whole test object; it is deleted with it, taking
    // accepted fingerprints along.
    QTemporaryDir m_config;
};

BREL_TEST_GUILESS_MAIN(TestCommandLine)
#include "tst_CommandLine.moc"
