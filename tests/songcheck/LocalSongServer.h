#pragma once

#include <QProcess>
#include <QString>

// The web server of song_server.py on 127.0.0.1, started by a test: one address per kind of
// song host ("/good.mp3", "/norange.mp3", "/missing.mp3", "/hang.mp3" ...).
class LocalSongServer {
public:
    LocalSongServer() = default;
    ~LocalSongServer();

    // Starts the server and waits until it listens. On failure `error` says why.
    bool start(QString& error);
    // The full address of `path` ("/good.mp3") on the server.
    QString address(const QString& path) const;

private:
    QProcess m_process;
    int m_port = 0;
};

// Starts `server` or fails the running test.
#define START_SONG_SERVER(server)                                     \
    do {                                                              \
        QString startError;                                           \
        QVERIFY2((server).start(startError), qPrintable(startError)); \
    } while (false)
