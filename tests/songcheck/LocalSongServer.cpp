#include "LocalSongServer.h"

#include <QDeadlineTimer>

LocalSongServer::~LocalSongServer() {
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

bool LocalSongServer::start(QString& error) {
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QStringLiteral(BREL_PYTHON3), {QStringLiteral(BREL_SONG_SERVER_SCRIPT)});
    if (!m_process.waitForStarted(10000)) {
        error = QStringLiteral("cannot run %1: %2")
                    .arg(QStringLiteral(BREL_PYTHON3), m_process.errorString());
        return false;
    }
    const QDeadlineTimer deadline(15000);
    while (!m_process.canReadLine() && !deadline.hasExpired() &&
           m_process.state() == QProcess::Running) {
        m_process.waitForReadyRead(int(deadline.remainingTime()));
    }
    const QByteArray line = m_process.readLine().trimmed();
    if (!line.startsWith("PORT ")) {
        error = QStringLiteral("the song server did not start: ") + QString::fromUtf8(line);
        return false;
    }
    m_port = line.mid(5).toInt();
    return m_port > 0;
}

QString LocalSongServer::address(const QString& path) const {
    return QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path);
}
