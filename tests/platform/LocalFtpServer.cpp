/*
 * Starts a pyftpdlib FTP server script as a child process, passing one command-line flag for each
 * option that differs from its default. StartPortScript waits until the script reports its
 * listening port. settings() then builds client settings that log in with the fixed user and
 * password. kill, pause and resume act on the running process with signals. PatternBytes makes
 * position-dependent test data for checking transfers.
 */
#include "LocalFtpServer.h"

#include "PortScript.h"

#include <csignal>

LocalFtpServer::LocalFtpServer(const QString& root, const Options& options)
    : m_root(root), m_options(options) {}

LocalFtpServer::~LocalFtpServer() {
    // A paused process is continued first, then killed and waited for.
    resume();
    kill();
}

bool LocalFtpServer::start(QString& error) {
    QStringList arguments{QStringLiteral(BREL_FTP_SERVER_SCRIPT),
                          QStringLiteral("--root"),
                          m_root,
                          QStringLiteral("--user"),
                          user(),
                          QStringLiteral("--password"),
                          password()};
    // Each flag is added only when its option differs from the default, so a default Options runs
    // the script with just the root and the login.
    if (!m_options.machineListing) {
        arguments << QStringLiteral("--no-mlsd");
    }
    if (!m_options.only.isEmpty()) {
        arguments << QStringLiteral("--only") << m_options.only;
    }
    if (!m_options.fault.isEmpty()) {
        arguments << QStringLiteral("--fault") << m_options.fault;
    }
    if (m_options.capitals) {
        arguments << QStringLiteral("--capitals");
    }
    if (m_options.windowsListing) {
        arguments << QStringLiteral("--windows-listing");
    }
    if (!m_options.listStyle.isEmpty()) {
        arguments << QStringLiteral("--list-style") << m_options.listStyle;
    }
    if (!m_options.commandLog.isEmpty()) {
        arguments << QStringLiteral("--command-log") << m_options.commandLog;
    }
    if (!m_options.tlsCertificate.isEmpty()) {
        arguments << QStringLiteral("--tls") << m_options.tlsCertificate;
    }
    // A port of 0 adds no flag, and the script then picks a free port itself.
    if (m_options.port > 0) {
        arguments << QStringLiteral("--port") << QString::number(m_options.port);
    }
    // The port the script reports becomes m_port; start() treats a port that is not positive as a
    // failure, with `error` explaining why.
    m_port = StartPortScript(m_process, arguments, error,
                             QStringLiteral("the FTP server did not start (is python3-pyftpdlib "
                                            "installed? see its output above): "));
    return m_port > 0;
}

FtpSettings LocalFtpServer::settings(const QString& transferMode) const {
    FtpSettings settings;
    settings.host = QStringLiteral("127.0.0.1");
    settings.portText = QString::number(m_port);
    settings.login = user();
    settings.password = password();
    settings.transferMode = transferMode;
    // Only a server with a certificate needs explicit TLS; otherwise the protocol stays at the
    // FtpSettings default.
    if (!m_options.tlsCertificate.isEmpty()) {
        settings.protocol = FtpProtocol::FtpTls;
    }
    return settings;
}

void LocalFtpServer::kill() {
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        // Waits up to five seconds for the process to end.
        m_process.waitForFinished(5000);
    }
}

void LocalFtpServer::pause() {
    // SIGSTOP freezes the process without closing its sockets, so clients stay connected but get
    // no answers until resume().
    if (m_process.state() == QProcess::Running) {
        ::kill(pid_t(m_process.processId()), SIGSTOP);
    }
}

void LocalFtpServer::resume() {
    if (m_process.state() == QProcess::Running) {
        ::kill(pid_t(m_process.processId()), SIGCONT);
    }
}

QByteArray PatternBytes(qsizetype size, quint32 seed) {
    QByteArray bytes(size, Qt::Uninitialized);
    // An xorshift state of zero would stay zero forever, so the lowest bit is forced on; seeds 0
    // and 1 therefore give the same bytes.
    quint32 value = seed | 1u;
    for (qsizetype i = 0; i < size; ++i) {
        value ^= value << 13;
        value ^= value >> 17;
        value ^= value << 5;
        // Each byte is the low 8 bits of the state after one xorshift step (shifts 13, 17, 5), so
        // the same size and seed always give the same bytes.
        bytes[i] = char(value & 0xff);
    }
    return bytes;
}
