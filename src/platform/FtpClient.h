#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>

#include "platform/FtpListing.h"
#include "platform/Result.h"
#include "platform/TrustedHosts.h"

// How the files travel: plain FTP, FTP with the control and data connections in TLS after an
// "AUTH TLS" (explicit), or SFTP over SSH.
enum class FtpProtocol { Ftp, FtpTls, Sftp };

// The word a protocol is stored and typed as: "ftp", "ftps", "sftp".
QString ProtocolKey(FtpProtocol protocol);
// The protocol for a stored or typed word; anything unknown, empty included, is plain FTP, so
// settings written before the choice existed keep working as they did.
FtpProtocol ProtocolFromKey(const QString& key, bool* known = nullptr);
// 22 for SFTP, 21 otherwise.
int DefaultPort(FtpProtocol protocol);

// Where and how to reach an FTP server, as the FTP settings hold it.
struct FtpSettings {
    QString host;  // name or address, without scheme
    QString login;
    QString password;
    QString portText = QStringLiteral("21");
    QString transferMode = QStringLiteral("active");
    FtpProtocol protocol = FtpProtocol::Ftp;
    QString sshKeyFile;  // SFTP: a private key to log in with besides the password; may be empty
    QString trustFile;   // the accepted fingerprints; empty: TrustedHosts::defaultPath()

    // The port text read as a decimal integer; the protocol's default when it is not a port
    // number (1 to 65535).
    int port() const;
    // "ftps://host:port" or "sftp://host:port": the key of the server's remembered identity.
    QString address() const;
    QString trustPath() const;
    // Only the exact text "passive" asks for passive data connections; anything else is active.
    bool passive() const { return transferMode == QLatin1String("passive"); }
};

// How long the client waits before it gives up, so that a dead or silent server never hangs the
// program.
struct FtpTimeouts {
    int connectSeconds = 15;  // opening the connection; the server connecting back in active mode
    int stallSeconds = 30;    // no reply, or no data moving, for this long ends the operation
};

// The check of a file the server says it received: `stored` is the size it reports (-1: it does
// not say), `expected` the size of the file sent.
Result CheckStoredSize(qint64 stored, qint64 expected);

// A small synchronous FTP client on libcurl. One object is one control connection, kept open
// between calls and opened again when the server has dropped it. An object may be handed from
// one thread to another but must be used by one thread at a time.
//
// Server paths: a path beginning with "/" is absolute on the server; any other path is taken
// from the folder the server put the login in (entryFolder()). Names may hold blanks and any
// Unicode character; they are sent as UTF-8.
class FtpClient {
public:
    // Called while a file is sent with the bytes sent so far and the file's size; called again
    // even when nothing moves. Returning false cancels the upload.
    using Progress = std::function<bool(qint64 sent, qint64 total)>;

    explicit FtpClient(const FtpSettings& settings, const FtpTimeouts& timeouts = {});
    ~FtpClient();
    FtpClient(const FtpClient&) = delete;
    FtpClient& operator=(const FtpClient&) = delete;

    // The server and account this client logs in to, as one text ("sftp://host:22 user").
    QString account() const { return m_settings.address() + QLatin1Char(' ') + m_settings.login; }

    // Why the last connect was refused for the server's identity, if it was.
    enum class TrustIssue { None, Unknown, Changed };

    // Connects and logs in. A TLS certificate is first checked against the system's store; one
    // the store does not know, and every SSH host key, must match the identity the user
    // accepted for this address. When it does not, the connection is refused before the
    // password is sent, trustIssue() says why and presentedIdentity() what the server showed.
    Result connect();
    TrustIssue trustIssue() const { return m_trustIssue; }
    const HostIdentity& presentedIdentity() const { return m_presented; }
    // Remembers that the user trusts `identity` for the server of `settings`.
    static Result trustIdentity(const FtpSettings& settings, const HostIdentity& identity);
    // The server's current folder right after the login (its answer to PWD); empty before the
    // first successful connect.
    const QString& entryFolder() const { return m_entryFolder; }

    // Entries of a folder with their kind: from a machine listing (MLSD) where the server has
    // one, otherwise from its detailed listing in Unix or Windows style.
    // `hidden` asks for names that begin with a dot too, which a plain LIST leaves out on many
    // servers ("LIST -a", and plain LIST on a server that refuses it).
    enum class Hidden { Skip, Include };
    ResultOf<QList<FtpEntry>> listFolder(const QString& folder, Hidden hidden = Hidden::Skip);
    // The detailed listing (LIST) of a folder, one line per entry, as the server sent it.
    ResultOf<QStringList> listLines(const QString& folder);
    // The names in a folder (NLST).
    ResultOf<QStringList> listNames(const QString& folder);

    // Creates one folder (MKD, or mkdir over SFTP); its parent must exist.
    Result makeFolder(const QString& path);

    // Where an upload begins: at the first byte, replacing what the server has, or after the
    // bytes a file of that name on the server already holds (APPE for FTP, an offset for SFTP).
    // Resuming is only sound when those bytes are known to be the start of this same file.
    enum class UploadStart { Fresh, Resume };
    // What the last uploadFile() sent: from which byte of the file, and how many bytes.
    struct UploadReport {
        qint64 offset = 0;
        qint64 sent = 0;
    };

    // Who asks the server how much of the file it holds: this call, right after the transfer,
    // or the caller, which can ask once for a whole folder of files (CheckStoredSize()).
    enum class SizeCheck { Now, ByCaller };

    // Sends a local file in binary mode to `remotePath`, replacing a file of that name or, to
    // resume, appending to it. The folder must exist. A server that says it has the file but
    // reports another size than the file's (a full disk that still answers 226) fails the
    // upload. Progress counts bytes of the whole file, those sent before a resume included.
    Result uploadFile(const QString& localPath, const QString& remotePath,
                      const Progress& progress = {}, UploadStart start = UploadStart::Fresh,
                      SizeCheck check = SizeCheck::Now);
    const UploadReport& lastUpload() const { return m_lastUpload; }

    // Renames a file (RNFR/RNTO, or rename over SFTP), replacing a file of the new name: where
    // the server refuses to replace, the old file is deleted first.
    Result renameFile(const QString& from, const QString& to);
    // Deletes a file (DELE, or rm over SFTP).
    Result deleteFile(const QString& path);
    // Reads a small file from the server; more than `maxBytes` fails, so a hostile server
    // cannot fill the memory.
    ResultOf<QByteArray> downloadSmall(const QString& path, qint64 maxBytes);

    // The size of a file on the server (SIZE); -1 when the server does not say.
    ResultOf<qint64> remoteSize(const QString& path);

    // May be called from any thread: the operation running now ends within about a second and
    // every later one fails at once. For a window that closes while its client is busy.
    void abandon() { m_abandoned = true; }

    // Says goodbye to the server and closes the connection; the next call connects again.
    void disconnect();

    // What a connection test found: the login folder, or why the test failed; when the
    // server's identity was refused, why and what the server showed.
    struct [[nodiscard]] ConnectionTest {
        ResultOf<QString> entryFolder = QString();
        TrustIssue issue = TrustIssue::None;
        HostIdentity presented;
    };
    // Logs in and lists `folder` (the login folder when empty), which proves the login, the
    // folder and the data connections of the chosen transfer mode.
    static ConnectionTest testConnection(const FtpSettings& settings,
                                         const FtpTimeouts& timeouts = {},
                                         const QString& folder = {});

private:
    class Session;
    enum class Listing { Machine, Details, DetailsWithHidden, Names };

    Result ensureConnected();
    ResultOf<QByteArray> list(const QString& folder, Listing kind);
    ResultOf<QString> absolutePath(const QString& path) const;
    // Connects when needed, then gives the absolute form of `path`.
    ResultOf<QString> connectedPath(const QString& path);
    Result checkStoredSize(const QString& absolute, qint64 expected);
    // FTP: the same check from the server's reply to a SIZE sent right after the transfer.
    Result checkSizeReply(qint64 expected);
    // Where a resumed upload of a file of `size` bytes continues: after what the server holds
    // when that is a part of it, otherwise from the start.
    qint64 resumeOffset(const QString& absolute, qint64 size);
    // The URL of an absolute server path; `folder` marks a folder.
    QByteArray urlFor(const QString& absolute, bool folder) const;
    Result login();
    Result connectTls();
    Result refuseIdentity(const HostIdentity& known, const HostIdentity& presented);
    HostIdentity probeCertificate();
    ResultOf<qint64> sftpSize(const QString& absolute);
    // Runs server commands (quote commands) without a transfer.
    Result runCommands(const QList<QByteArray>& commands, const QString& near = {});
    bool sftp() const { return m_settings.protocol == FtpProtocol::Sftp; }

    FtpSettings m_settings;
    FtpTimeouts m_timeouts;
    QByteArray m_baseUrl;  // "ftp://host:port", set by connect()
    QString m_entryFolder;
    bool m_serverLacksMlsd = false;
    bool m_serverRefusesListAll = false;  // "LIST -a"
    TrustIssue m_trustIssue = TrustIssue::None;
    HostIdentity m_presented;
    UploadReport m_lastUpload;
    std::atomic<bool> m_abandoned{false};
    std::unique_ptr<Session> m_session;
};
