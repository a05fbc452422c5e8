#pragma once

#include <QString>
#include <QTemporaryDir>
#include <memory>

#include "LocalFtpServer.h"
#include "LocalSshServer.h"

// A local server of any of the three kinds ("ftp", "ftps", "sftp") serving a folder, so that
// one test runs against all of them.
class AnyLocalServer {
public:
    struct Options {
        QString fault;        // FTP: a misbehaviour (LocalFtpServer::Options::fault)
        QString trustFile;    // the accepted identities; empty: a file of the server's own
        bool trusted = true;  // its certificate or host key accepted once started
    };

    AnyLocalServer(const QString& kind, const QString& root, const Options& options);
    AnyLocalServer(const QString& kind, const QString& root)
        : AnyLocalServer(kind, root, Options()) {}

    bool start(QString& error);
    int port() const;
    // Settings that log in (SFTP: by the client key) and trust what `trustFile` holds.
    FtpSettings settings() const;
    // Where uploads go: the server's root for FTP, the root's path for SFTP.
    QString remoteFolder() const;
    // The private key the server accepts (SFTP), and one it does not know.
    QString clientKey() const;
    QString strangerKey() const;
    // The SHA-256 fingerprint of its certificate or host key, read from the file the server
    // uses; empty for plain FTP.
    QString fingerprint() const;
    // SFTP: every open connection is cut.
    void cutConnections();
    // FTP: every command the server received.
    QString commands() const;

private:
    QString m_kind;
    QString m_root;
    Options m_options;
    QTemporaryDir m_keys;
    std::unique_ptr<LocalSshServer> m_ssh;
    std::unique_ptr<LocalFtpServer> m_ftp;
};

#define START_ANY_SERVER(server)                                      \
    do {                                                              \
        QString startError;                                           \
        QVERIFY2((server).start(startError), qPrintable(startError)); \
    } while (false)
