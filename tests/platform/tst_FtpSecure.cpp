/*
 * Runs FtpClient against local FTP-over-TLS and SFTP servers to check trust on first use, protocol
 * names with their default ports, and the trusted-hosts file. SecureServer hides which of
 * LocalFtpServer or LocalSshServer is running, builds client settings aimed at a chosen trust
 * file, and maps a name to the path that server expects. The main test follows one server through
 * its whole life. The first connect is refused and reports the presented fingerprint,
 * trustIdentity records it and work then succeeds. After restartWithNewIdentity, a fresh client is
 * refused with a warning naming both fingerprints.
 */
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "LocalFtpServer.h"
#include "LocalSshServer.h"
#include "TestMain.h"
#include "platform/FtpClient.h"

namespace {

// Fails both when the file cannot be opened and when fewer bytes were written than given.
bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// One server of either secure kind, serving `root`, whose identity is replaced by restart().
class SecureServer {
public:
    SecureServer(const QString& kind, const QString& root, const QString& keys)
        : m_kind(kind), m_root(root), m_keys(keys) {}

    // The SSH server gets only the key folder and not m_root. The FTP server serves m_root and
    // takes its certificate from the key folder.
    bool start(QString& error) {
        if (m_kind == QLatin1String("sftp")) {
            m_ssh = std::make_unique<LocalSshServer>(m_keys);
            return m_ssh->start(error);
        }
        LocalFtpServer::Options options;
        // The certificate follows the generation: cert0.pem at first, cert1.pem after one restart,
        // which is how the FTP server changes identity.
        options.tlsCertificate = m_keys + QStringLiteral("/cert%1.pem").arg(m_generation);
        // A restart keeps the previous port. Trusted hosts are keyed by scheme, host and port
        // (port 2121 finds nothing in trustedHostsFile), so the new certificate is judged against
        // the entry already stored.
        options.port = m_ftp ? m_ftp->port() : 0;
        m_ftp = std::make_unique<LocalFtpServer>(m_root, options);
        return m_ftp->start(error);
    }
    // Starts again with a new certificate or host key.
    bool restartWithNewIdentity(QString& error) {
        // Raised before either branch, but only the FTP branch reads it. The SSH branch replaces
        // its host key through newHostKey instead.
        ++m_generation;
        if (m_ssh) {
            m_ssh->kill();
            if (!m_ssh->newHostKey(error)) {
                return false;
            }
            return m_ssh->start(error);
        }
        m_ftp->kill();
        return start(error);
    }
    FtpSettings settings(const QString& trustFile) const {
        if (m_ssh) {
            return m_ssh->settings(trustFile);
        }
        FtpSettings settings = m_ftp->settings();
        settings.trustFile = trustFile;
        return settings;
    }
    // Server paths: sshd serves the whole file system, the FTP server only its root.
    QString remote(const QString& name) const {
        // With root /tmp/r, remote("a") gives /tmp/r/a over SFTP but /a over FTPS.
        return (m_ssh ? m_root : QString()) + QLatin1Char('/') + name;
    }

private:
    QString m_kind;
    QString m_root;
    QString m_keys;
    int m_generation = 0;
    std::unique_ptr<LocalSshServer> m_ssh;
    std::unique_ptr<LocalFtpServer> m_ftp;
};

}  // namespace

class TestFtpSecure : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void protocolWords_data() {
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("protocol");
        QTest::addColumn<bool>("known");
        QTest::addColumn<int>("defaultPort");
        QTest::newRow("ftp") << "ftp" << int(FtpProtocol::Ftp) << true << 21;
        QTest::newRow("ftps") << "ftps" << int(FtpProtocol::FtpTls) << true << 21;
        QTest::newRow("sftp, capitals") << "SFTP" << int(FtpProtocol::Sftp) << true << 22;
        QTest::newRow("old settings: none") << "" << int(FtpProtocol::Ftp) << false << 21;
        QTest::newRow("unknown word") << "scp" << int(FtpProtocol::Ftp) << false << 21;
    }
    void protocolWords() {
        QFETCH(QString, word);
        QFETCH(int, protocol);
        QFETCH(bool, known);
        QFETCH(int, defaultPort);
        // Starts as the opposite of the expected value, so the check below fails unless
        // ProtocolFromKey writes the flag.
        bool isKnown = !known;
        QCOMPARE(int(ProtocolFromKey(word, &isKnown)), protocol);
        QCOMPARE(isKnown, known);
        FtpSettings settings;
        settings.protocol = FtpProtocol(protocol);
        // An unreadable port falls back to the default. That is 22 for SFTP and 21 otherwise,
        // including empty or unknown words, which map to plain FTP.
        settings.portText = QStringLiteral("not a port");
        QCOMPARE(settings.port(), defaultPort);
        if (known) {
            // Known words must round-trip in lower case, so SFTP comes back as sftp.
            QCOMPARE(ProtocolKey(FtpProtocol(protocol)), word.toLower());
        }
    }

    // A damaged file trusts nothing; remembering one host keeps the others.
    void trustedHostsFile() {
        QTemporaryDir dir;
        // The config folder does not exist yet, so remember must succeed without it being created
        // beforehand.
        const QString path = dir.filePath(QStringLiteral("config/trusted.json"));
        TrustedHosts hosts(path);
        QVERIFY(hosts.find(QStringLiteral("sftp://a:22")).isEmpty());
        QVERIFY(hosts.remember({QStringLiteral("sftp://a:22"), QStringLiteral("SHA256:AAA"), {}}));
        QVERIFY(hosts.remember(
            {QStringLiteral("ftps://b:21"), QStringLiteral("SHA256:BBB"), "sha256//pin"}));
        QCOMPARE(hosts.find(QStringLiteral("sftp://a:22")).fingerprint,
                 QStringLiteral("SHA256:AAA"));
        QCOMPARE(hosts.find(QStringLiteral("ftps://b:21")).pin, QByteArray("sha256//pin"));
        // An entry matches only its exact address, so the same host on port 2121 is unknown.
        QVERIFY(hosts.find(QStringLiteral("ftps://b:2121")).isEmpty());
        // Once the file is damaged, even a host remembered through this same object is not found,
        // so find goes by the file and a broken file trusts nothing.
        QVERIFY(writeFile(path, "{ not json"));
        QVERIFY(hosts.find(QStringLiteral("sftp://a:22")).isEmpty());
    }

    void firstUseThenWorkThenChangedIdentity_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("FTP over TLS") << QStringLiteral("ftps");
        QTest::newRow("SFTP") << QStringLiteral("sftp");
    }
    // The whole life of a server the system cannot vouch for: refused with its fingerprint
    // until the user accepts it, then uploads, listings and folders work, and a new identity
    // later is refused with a warning, never accepted silently.
    void firstUseThenWorkThenChangedIdentity() {
        QFETCH(QString, kind);
        QTemporaryDir root;
        QTemporaryDir keys;
        const QString trust = keys.filePath(QStringLiteral("trusted.json"));
        SecureServer server(kind, root.path(), keys.path());
        QString error;
        QVERIFY2(server.start(error), qPrintable(error));
        const FtpSettings settings = server.settings(trust);

        FtpClient stranger(settings);
        // With an empty trust file the first connect fails. presentedIdentity must still hold the
        // server's fingerprint, and the refusal message must show it.
        const Result refused = stranger.connect();
        QVERIFY(!refused);
        QVERIFY2(stranger.trustIssue() == FtpClient::TrustIssue::Unknown,
                 qPrintable(refused.message()));
        const HostIdentity seen = stranger.presentedIdentity();
        QVERIFY(seen.fingerprint.startsWith(QLatin1String("SHA256:")));
        QVERIFY2(refused.message().contains(seen.fingerprint), qPrintable(refused.message()));

        // trustIdentity is static and writes to the trust file named in settings, so a new client
        // built from the same settings connects with no trust issue.
        QVERIFY(FtpClient::trustIdentity(settings, seen));
        FtpClient client(settings);
        QVERIFY2(client.connect(), qPrintable(client.connect().message()));
        QCOMPARE(client.trustIssue(), FtpClient::TrustIssue::None);

        QTemporaryDir localDir;
        const QString local = localDir.filePath(QStringLiteral("a b.bin"));
        // 307207 bytes, a size that is not a whole number of kilobytes.
        const QByteArray bytes = PatternBytes(300 * 1024 + 7, 15);
        QVERIFY(writeFile(local, bytes));
        QVERIFY2(client.makeFolder(server.remote(QStringLiteral("new folder"))), "MKD refused");
        const Result sent =
            client.uploadFile(local, server.remote(QStringLiteral("new folder/a b.bin")));
        QVERIFY2(sent, qPrintable(sent.message()));
        QCOMPARE(readFile(root.filePath(QStringLiteral("new folder/a b.bin"))), bytes);
        const ResultOf<qint64> size =
            client.remoteSize(server.remote(QStringLiteral("new folder/a b.bin")));
        QVERIFY(size);
        QCOMPARE(size.value(), bytes.size());
        const ResultOf<QList<FtpEntry>> entries =
            client.listFolder(server.remote(QStringLiteral("new folder")));
        QVERIFY(entries);
        QCOMPARE(entries.value(), QList<FtpEntry>({{QStringLiteral("a b.bin"), false}}));
        client.disconnect();

        // The trust file from the first phase is kept, so the new identity is compared with the
        // fingerprint accepted above.
        QVERIFY2(server.restartWithNewIdentity(error), qPrintable(error));
        FtpClient later(server.settings(trust));
        const Result changed = later.connect();
        QVERIFY(!changed);
        QCOMPARE(later.trustIssue(), FtpClient::TrustIssue::Changed);
        QVERIFY(later.presentedIdentity().fingerprint != seen.fingerprint);
        QVERIFY2(changed.message().startsWith(QLatin1String("WARNING:")),
                 qPrintable(changed.message()));
        QVERIFY(changed.message().contains(seen.fingerprint));
        QVERIFY(changed.message().contains(later.presentedIdentity().fingerprint));
        // Still refused on the next try: the warning is not a question.
        QVERIFY(!FtpClient(server.settings(trust)).connect());
    }

    // The fingerprint shown is the one OpenSSH prints for the same key, so a user can compare
    // it with what the host publishes.
    void sshFingerprintMatchesOpenSsh() {
        QTemporaryDir keys;
        LocalSshServer server(keys.path());
        START_SSH_SERVER(server);
        FtpClient client(server.settings(keys.filePath(QStringLiteral("trusted.json"))));
        // Nothing is trusted in this fresh key folder, so connect fails. The fingerprint it
        // captured must still equal the one the server reports for its own host key.
        QVERIFY(!client.connect());
        QCOMPARE(client.presentedIdentity().fingerprint, server.hostKeyFingerprint());
    }
};

BREL_TEST_GUILESS_MAIN(TestFtpSecure)
#include "tst_FtpSecure.moc"
