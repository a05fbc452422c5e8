/*
 * Runs one of the local test servers behind a single interface: "sftp" starts a LocalSshServer,
 * and any other kind starts a LocalFtpServer, with TLS added for "ftps". Key files, the trust file
 * and the FTP command log all sit in the temporary folder m_keys. start() must come first. It
 * creates the server and, unless the kind is plain FTP or trust is switched off, records the
 * server's identity in the trust file. The other methods choose their answer by whether m_ssh or
 * m_ftp was created.
 */
#include "AnyLocalServer.h"

#include <QFile>
#include <QProcess>

#include "TestEnvironment.h"

AnyLocalServer::AnyLocalServer(const QString& kind, const QString& root, const Options& options)
    : m_kind(kind), m_root(root), m_options(options) {
    // By default the trust file lives in the temporary folder, so each instance starts with its
    // own list of accepted identities.
    if (m_options.trustFile.isEmpty()) {
        m_options.trustFile = m_keys.filePath(QStringLiteral("trusted.json"));
    }
}

bool AnyLocalServer::start(QString& error) {
    if (m_kind == QLatin1String("sftp")) {
        m_ssh = std::make_unique<LocalSshServer>(m_keys.path());
        if (!m_ssh->start(error)) {
            return false;
        }
    } else {
        // The same FtpSettings comes back for both "ftp" and "ftps"; only the certificate option
        // separates them, and the server writes the PEM file to that path.
        LocalFtpServer::Options options;
        options.fault = m_options.fault;
        options.commandLog = m_keys.filePath(QStringLiteral("commands.log"));
        if (m_kind == QLatin1String("ftps")) {
            options.tlsCertificate = m_keys.filePath(QStringLiteral("server.pem"));
        }
        m_ftp = std::make_unique<LocalFtpServer>(m_root, options);
        if (!m_ftp->start(error)) {
            return false;
        }
    }
    // Plain FTP has no identity to trust, and with trusted false the trust file is left without
    // this server so a test can see it refused.
    if (m_kind == QLatin1String("ftp") || !m_options.trusted) {
        return true;
    }
    // The first connect fails on the unknown identity but shows it, so it can be trusted.
    FtpClient probe(settings());
    // The connect result is thrown away, since only the identity it captured is needed; settings()
    // already points at the trust file that trustIdentity writes to.
    static_cast<void>(probe.connect());
    const Result trusted = FtpClient::trustIdentity(settings(), probe.presentedIdentity());
    error = trusted.message();
    return bool(trusted);
}

int AnyLocalServer::port() const {
    // Relies on start() having created one of the two servers.
    return m_ssh ? m_ssh->port() : m_ftp->port();
}

FtpSettings AnyLocalServer::settings() const {
    if (m_ssh) {
        return m_ssh->settings(m_options.trustFile);
    }
    FtpSettings settings = m_ftp->settings();
    settings.trustFile = m_options.trustFile;
    return settings;
}

QString AnyLocalServer::remoteFolder() const {
    // The FTP server is started with m_root as its root, so clients see it as "/"; SFTP clients
    // use the folder's real path.
    return m_ssh ? m_root : QStringLiteral("/");
}

QString AnyLocalServer::clientKey() const {
    return m_keys.filePath(QStringLiteral("client_key"));
}

QString AnyLocalServer::strangerKey() const {
    const QString path = m_keys.filePath(QStringLiteral("stranger_key"));
    if (!QFile::exists(path)) {
        // Made with ssh-keygen on the first request only: an ed25519 key with an empty passphrase,
        // which no server has been given.
        QProcess::execute(QStringLiteral("ssh-keygen"),
                          {QStringLiteral("-q"), QStringLiteral("-t"), QStringLiteral("ed25519"),
                           QStringLiteral("-N"), QString(), QStringLiteral("-f"), path});
    }
    return path;
}

QString AnyLocalServer::fingerprint() const {
    if (m_ssh) {
        return m_ssh->hostKeyFingerprint();
    }
    const QString pem = m_keys.filePath(QStringLiteral("server.pem"));
    // For FTPS the fingerprint is computed from the PEM file the server was told to use; plain FTP
    // has no certificate and gives an empty string.
    return m_kind == QLatin1String("ftps") ? CertificateIdentity({}, readAll(pem)).fingerprint
                                           : QString();
}

void AnyLocalServer::cutConnections() {
    if (m_ssh) {
        // Only the SSH server can cut its connections; for FTP this does nothing.
        m_ssh->cutConnections();
    }
}

QString AnyLocalServer::commands() const {
    // Only the FTP server is given this log path, and it writes every command line to it.
    return QString::fromUtf8(readAll(m_keys.filePath(QStringLiteral("commands.log"))));
}
