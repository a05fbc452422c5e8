/*
 * Runs the song server script in a child process, keeps the port StartPortScript returns, builds
 * loopback addresses on it, and kills a still running process on destruction.
 */
#include "LocalSongServer.h"

#include "PortScript.h"

LocalSongServer::~LocalSongServer() {
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

bool LocalSongServer::start(QString& error) {
    m_port = StartPortScript(m_process, {QStringLiteral(BREL_SONG_SERVER_SCRIPT)}, error,
                             QStringLiteral("the song server did not start: "));
    return m_port > 0;
}

QString LocalSongServer::address(const QString& path) const {
    return QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path);
}
