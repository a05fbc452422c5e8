#pragma once

#include <QProcess>
#include <QString>

#include "platform/FtpClient.h"

// A real FTP server (pyftpdlib) on 127.0.0.1 serving a folder, started by a test. It picks a
// free port itself and reports it once it accepts connections.
class LocalFtpServer {
public:
    struct Options {
        bool machineListing = true;  // false: MLSD is an unknown command
        QString only;                // "active" or "passive": the other kind is refused
        // Misbehaviour: "drop-data" (data connection closed after 64 KB of a file), "drop-once"
        // (the same, for the first file that reaches 64 KB only), "stor-452"
        // (every STOR refused), "stor-552" (quota reached after 64 KB), "mkd-refused",
        // "truncate" (keeps 64 KB of each file but answers 226).
        QString fault;
        bool capitals = false;        // every listing shows the names in capitals
        bool windowsListing = false;  // LIST in Windows style (with machineListing false)
        // "hides-dots": LIST leaves out names that begin with a dot unless asked with "-a", as
        // vsftpd does; "refuses-options": LIST also answers "-a" with 501.
        QString listStyle;
        QString commandLog;  // a file that receives every command line
        // Explicit TLS required, with this PEM file (certificate and key); the server makes a
        // self-signed one there when the file does not exist.
        QString tlsCertificate;
        int port = 0;  // 0: any free port
    };

    explicit LocalFtpServer(const QString& root, const Options& options);
    explicit LocalFtpServer(const QString& root) : LocalFtpServer(root, Options()) {}
    ~LocalFtpServer();

    // Starts the server and waits until it listens. On failure `error` says why.
    bool start(QString& error);
    int port() const { return m_port; }

    // Settings that log in as the server's user.
    FtpSettings settings(const QString& transferMode = QStringLiteral("passive")) const;

    void kill();
    void pause();
    void resume();

    static QString user() { return QStringLiteral("webmaster"); }
    static QString password() { return QStringLiteral("s3cret pass"); }

private:
    QString m_root;
    Options m_options;
    QProcess m_process;
    int m_port = 0;
};

// Bytes that differ from position to position, so a shifted or partial copy shows.
QByteArray PatternBytes(qsizetype size, quint32 seed);

// Starts `server` or fails the running test.
#define START_SERVER(server)                                          \
    do {                                                              \
        QString startError;                                           \
        QVERIFY2((server).start(startError), qPrintable(startError)); \
    } while (false)
