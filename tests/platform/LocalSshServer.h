#pragma once

#include <QProcess>
#include <QString>

#include "platform/FtpClient.h"

// OpenSSH's sshd with its SFTP subsystem on a free port of 127.0.0.1, run as a plain process of
// the test. Its host key and the client's key are made by the test in `keyFolder`; the login
// is the user the test runs as, by that key. Keeping `keyFolder` between two servers keeps the
// host key; `newHostKey` makes another.
class LocalSshServer {
public:
    explicit LocalSshServer(const QString& keyFolder) : m_folder(keyFolder) {}
    ~LocalSshServer();

    // Makes the keys that are missing, starts sshd and waits until it listens.
    bool start(QString& error);
    void kill();
    // Cuts every open connection, as a network fault would, and keeps listening: the processes
    // sshd started for its sessions are killed.
    void cutConnections();
    // Replaces the host key; the next start() uses the new one.
    bool newHostKey(QString& error);
    int port() const { return m_port; }

    // Settings that log in by the client key; `trustFile` holds the accepted host keys.
    FtpSettings settings(const QString& trustFile) const;
    // The fingerprint of the host key, as the client computes it.
    QString hostKeyFingerprint() const;

private:
    bool makeKey(const QString& name, QString& error) const;

    QString m_folder;
    QProcess m_process;
    int m_port = 0;
};

#define START_SSH_SERVER(server)                                      \
    do {                                                              \
        QString startError;                                           \
        QVERIFY2((server).start(startError), qPrintable(startError)); \
    } while (false)
