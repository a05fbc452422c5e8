#include "platform/SingleInstance.h"

#include <QDeadlineTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

#include "platform/FileNames.h"

namespace {

// One request is one line: the file name's UTF-8 in base64, so any name fits on one line. The
// holder answers one line. A line longer than any path is not a request (the socket is the
// user's own, but what arrives on it is still treated as input).
constexpr qint64 kMaxRequestBytes = 64 * 1024;
const QByteArray kAnswer = QByteArrayLiteral("ok\n");
constexpr int kRetryPauseMs = 100;

}  // namespace

QString SingleInstance::lockName() {
    return QStringLiteral("mp3player+{6F3A1C52-9B7E-4D21-A8C4-2E5B7D903F14}");
}

QString SingleInstance::lockFilePath(const QString& folder) {
    return FileNames::withSeparator(folder) + lockName() + QStringLiteral(".lock");
}

QString SingleInstance::socketPath(const QString& folder) {
    return FileNames::withSeparator(folder) + QStringLiteral("brelplayer.socket");
}

QString SingleInstance::runtimeFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

SingleInstance::SingleInstance(const QString& folder, QObject* parent)
    : QObject(parent), m_folder(folder), m_lock(lockFilePath(folder)) {
    // Age alone must never make a lock stale: a copy may run for days. Only a holder that no
    // longer runs gives its lock up.
    m_lock.setStaleLockTime(0);
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::tryAcquire() {
    return m_lock.isLocked() || m_lock.tryLock(0);
}

bool SingleInstance::listen() {
    if (!isHeld()) {
        return false;
    }
    const QString path = socketPath(m_folder);
    // Holding the lock, a socket file can only be a dead holder's.
    QLocalServer::removeServer(path);
    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(path)) {
        m_server.reset();
        return false;
    }
    connect(m_server.get(), &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this,
                    [this, socket] { readRequest(socket); });
            readRequest(socket);
        }
    });
    return true;
}

void SingleInstance::readRequest(QLocalSocket* socket) {
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > kMaxRequestBytes) {
            socket->abort();
        }
        return;
    }
    const QByteArray line = socket->readLine(kMaxRequestBytes).trimmed();
    socket->write(kAnswer);
    socket->flush();
    socket->disconnectFromServer();
    Q_EMIT requested(QString::fromUtf8(QByteArray::fromBase64(line)));
}

bool SingleInstance::handOver(const QString& file, int timeoutMs) const {
    const QDeadlineTimer deadline(timeoutMs);
    const QString path = socketPath(m_folder);
    QLocalSocket socket;
    while (true) {
        socket.connectToServer(path);
        if (socket.waitForConnected(static_cast<int>(deadline.remainingTime()))) {
            break;
        }
        if (deadline.hasExpired()) {
            return false;
        }
        QThread::msleep(kRetryPauseMs);  // the holder may not be listening yet
    }
    socket.write(file.toUtf8().toBase64() + '\n');
    if (!socket.waitForBytesWritten(static_cast<int>(deadline.remainingTime()))) {
        return false;
    }
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(static_cast<int>(deadline.remainingTime()))) {
            return false;
        }
    }
    return socket.readLine() == kAnswer;
}

#include "moc_SingleInstance.cpp"
