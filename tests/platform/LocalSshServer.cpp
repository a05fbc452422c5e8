#include "LocalSshServer.h"

#include <pwd.h>
#include <signal.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QMultiHash>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

namespace {

// Name of the account the test runs as, used as the SFTP login; empty when the passwd lookup finds
// no entry.
QString currentUser() {
    const passwd* entry = getpwuid(getuid());
    return entry != nullptr ? QString::fromLocal8Bit(entry->pw_name) : QString();
}

// Binding port 0 lets the kernel choose an unused port. The probe closes when it goes out of
// scope, which leaves the port for sshd. Returns 0 when listening fails.
int freePort() {
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost, 0) ? probe.serverPort() : 0;
}

}  // namespace

// Stops sshd so that no server outlives the test object.
LocalSshServer::~LocalSshServer() {
    kill();
}

bool LocalSshServer::makeKey(const QString& name, QString& error) const {
    const QString path = m_folder + QLatin1Char('/') + name;
    // An existing key is kept, so servers that share a key folder present the same host key.
    // newHostKey() removes the files first to force a new key.
    if (QFile::exists(path)) {
        return true;
    }
    // Ed25519: Debian's libssh2 1.10 cannot verify RSA keys with the SHA-2 signatures that
    // OpenSSH 9 insists on.
    const int status =
        QProcess::execute(QStringLiteral("ssh-keygen"),
                          {QStringLiteral("-q"), QStringLiteral("-t"), QStringLiteral("ed25519"),
                           QStringLiteral("-N"), QString(), QStringLiteral("-f"), path});
    // A non-zero status also covers ssh-keygen not being found, hence the hint about the package.
    if (status != 0) {
        error = QStringLiteral("ssh-keygen failed for %1 (is openssh-client installed?)").arg(path);
        return false;
    }
    return true;
}

bool LocalSshServer::newHostKey(QString& error) {
    // Both files are removed: makeKey() treats the private key's presence as done, and
    // hostKeyFingerprint() reads the .pub file.
    QFile::remove(m_folder + QStringLiteral("/host_key"));
    QFile::remove(m_folder + QStringLiteral("/host_key.pub"));
    return makeKey(QStringLiteral("host_key"), error);
}

bool LocalSshServer::start(QString& error) {
    QDir().mkpath(m_folder);
    if (!makeKey(QStringLiteral("host_key"), error) ||
        !makeKey(QStringLiteral("client_key"), error)) {
        return false;
    }
    // QFile::copy does not overwrite an existing file, so the old list is removed first. After the
    // copy, the current client key is the only authorized key.
    QFile::remove(m_folder + QStringLiteral("/authorized_keys"));
    QFile::copy(m_folder + QStringLiteral("/client_key.pub"),
                m_folder + QStringLiteral("/authorized_keys"));
    // sshd started as root checks that this folder exists, as its service would make it.
    QDir().mkpath(QStringLiteral("/run/sshd"));
    if (m_port == 0) {  // a restart keeps its port, as a real server does
        m_port = freePort();
    }
    // Every path in the config points into the key folder. PidFile none keeps sshd from writing
    // elsewhere, StrictModes no skips sshd's ownership and mode checks on these files, and only
    // key logins are allowed.
    const QString config = m_folder + QStringLiteral("/sshd_config");
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        error = QStringLiteral("cannot write %1").arg(config);
        return false;
    }
    file.write(QStringLiteral("Port %1\nListenAddress 127.0.0.1\nHostKey %2/host_key\n"
                              "AuthorizedKeysFile %2/authorized_keys\nPidFile none\nUsePAM no\n"
                              "StrictModes no\nPermitRootLogin prohibit-password\n"
                              "PasswordAuthentication no\nSubsystem sftp internal-sftp\n")
                   .arg(m_port)
                   .arg(m_folder)
                   .toLocal8Bit());
    file.close();
    // With -e, sshd logs to stderr; -D keeps it in the foreground as this QProcess. Merging the
    // channels lets the failure message below quote whatever sshd printed.
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.start(QStringLiteral("/usr/sbin/sshd"),
                    {QStringLiteral("-D"), QStringLiteral("-e"), QStringLiteral("-f"), config});
    // waitForStarted only shows that the binary ran. sshd may still exit on a bad config, which
    // the loop below notices.
    if (!m_process.waitForStarted(10000)) {
        error = QStringLiteral("cannot run /usr/sbin/sshd (is openssh-server installed?)");
        return false;
    }
    const QDeadlineTimer deadline(10000);
    // Polls the port at most about every 250 ms (a 200 ms connect wait plus a 50 ms pause) for up
    // to 10 s. It stops early when sshd has exited; a successful TCP connect means sshd is
    // listening.
    while (!deadline.hasExpired() && m_process.state() == QProcess::Running) {
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, quint16(m_port));
        if (probe.waitForConnected(200)) {
            return true;
        }
        QThread::msleep(50);
    }
    error = QStringLiteral("sshd did not start: ") + QString::fromLocal8Bit(m_process.readAll());
    return false;
}

// Kills sshd and waits up to 5 s so the process is gone before a restart reuses the port; does
// nothing when sshd is not running.
void LocalSshServer::kill() {
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

void LocalSshServer::cutConnections() {
    // Each connection is served by processes descending from the listener; /proc tells the
    // parent of every process.
    QMultiHash<qint64, qint64> children;
    // Maps each parent pid to its child pids for every numeric /proc entry. Non-numeric entries,
    // and processes whose stat file cannot be opened, are skipped.
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!number || !stat.open(QIODevice::ReadOnly)) {
            continue;
        }
        // "pid (name) state ppid ...": the name may hold blanks, so the fields follow its ")".
        const QByteArray text = stat.readAll();
        // After ") " the fields are the state, then the parent pid, so index 1 is the parent. For
        // example, "42 (sshd: u) S 17 ..." gives parent 17 for pid 42.
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1) {
            children.insert(fields.at(1).toLongLong(), pid);
        }
    }
    // Walks the tree below the listener depth-first, using the list as a stack. For sshd 100 with
    // child 200 and grandchild 201: 200 is taken, 201 is queued, 200 is killed, then 201 is
    // killed. The listener itself is never in the list, so it keeps accepting.
    QList<qint64> pending = children.values(m_process.processId());
    while (!pending.isEmpty()) {
        const qint64 pid = pending.takeLast();
        pending << children.values(pid);
        ::kill(pid_t(pid), SIGKILL);
    }
}

// Points an SFTP client at this server: the current user logs in with the generated private key,
// and host trust is read from `trustFile`.
FtpSettings LocalSshServer::settings(const QString& trustFile) const {
    FtpSettings settings;
    settings.protocol = FtpProtocol::Sftp;
    settings.host = QStringLiteral("127.0.0.1");
    settings.portText = QString::number(m_port);
    settings.login = currentUser();
    settings.sshKeyFile = m_folder + QStringLiteral("/client_key");
    settings.trustFile = trustFile;
    return settings;
}

QString LocalSshServer::hostKeyFingerprint() const {
    QFile file(m_folder + QStringLiteral("/host_key.pub"));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QList<QByteArray> fields = file.readAll().split(' ');
    // A .pub line reads "type base64 comment"; the decoded second field is the key blob passed to
    // SshKeyFingerprint. The result is empty when the file is missing or has fewer than two
    // fields.
    return fields.size() < 2 ? QString() : SshKeyFingerprint(QByteArray::fromBase64(fields.at(1)));
}
