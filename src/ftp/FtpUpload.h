#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QThread>
#include <atomic>
#include <future>
#include <memory>

#include "platform/FtpClient.h"
#include "platform/FtpListing.h"

// One file of a publish folder and where it goes.
struct UploadItem {
    QString relativePath;  // "/" separators, no leading separator: "brelmusic/radio/a.mp3"
    qint64 size = 0;
};

// What an upload sends: the folders to make (parents first) and the files in sending order, both
// relative to the publish folder. Files of a folder come before its subfolders, names in order.
struct UploadPlan {
    QStringList folders;
    QList<UploadItem> files;
    qint64 totalBytes = 0;
};

// How an upload treats what the server already has.
struct UploadOptions {
    bool changesOnly = true;     // false: every file is sent
    bool removeDeleted = false;  // delete what the previous manifest lists and is gone here
    bool dryRun = false;         // only say what would change; the server is left alone
    // Files travel under a temporary name and the manifest is written last. Off only for the
    // plain "send everything" upload.
    bool tracked = true;
    // The remote folder is listed at the end for the window to show; the command line does not
    // need it.
    bool listAfter = true;

    // Every file sent straight to its name, no manifest.
    static UploadOptions everyFile() { return {false, false, false, false}; }
};

struct ChangeList;
struct PlannedUpload;
class FileHashes;
class PartJournal;

// The server folder an upload window starts in, from the host directory setting: "/" separators,
// beginning and ending with "/"; an empty setting is the server's root.
QString RemoteStartFolder(const QString& hostDirectory);

// Scans a publish folder, hidden files included. Linked folders are not followed, so a link back
// up the tree cannot make the scan endless.
UploadPlan ScanUploadFolder(const QString& localRoot);

// The worker: sends a plan to the server on its own thread and reports each step by signal. It
// never touches a window; `FtpUpload` relays its signals to the owner's thread.
class TFtpThread : public QObject {
    Q_OBJECT
public:
    TFtpThread(std::unique_ptr<FtpClient> client, const QString& localRoot,
               const QString& remoteFolder, const UploadOptions& options, std::atomic<bool>& stop);
    ~TFtpThread() override;

    // From any thread: whatever the client is doing ends within about a second.
    void abandonClient() { m_client->abandon(); }

public Q_SLOTS:
    void run();

Q_SIGNALS:
    void connecting();
    void fileStarted(int index, int total, const QString& localPath, const QString& remotePath);
    void bytesSent(qint64 fileSent, qint64 fileSize, qint64 allSent, qint64 allBytes);
    void logLine(const QString& line);
    void failed(const QString& message);
    void cancelled();
    void changesPlanned(const QStringList& lines);
    void summary(int sent, int unchanged, int removed);
    void completed(const QList<FtpEntry>& remoteEntries);

private:
    Result sendPlan(const UploadPlan& plan);
    ResultOf<PlannedUpload> planChanges(const UploadPlan& plan, FileHashes& fileHashes);
    Result cannotRead(const QString& relative) const;
    std::future<QHash<QString, QByteArray>> readHashesAside(const QList<UploadItem>& files,
                                                            const QHash<QString, QByteArray>& known,
                                                            FileHashes& fileHashes,
                                                            const std::atomic<bool>& quit) const;
    QHash<QString, qint64> listedSizes(const UploadPlan& plan);
    Result makeFolders(const UploadPlan& plan, const QList<UploadItem>& files);
    Result ensureFolder(const QString& relative, QHash<QString, QStringList>& listed);
    Result sendFolder(const UploadPlan& plan, int first, int end, qint64& allSent);
    // Whether a file goes in place at once, or waits under its temporary name until
    // placeWaiting() checks a folder of them at once.
    enum class Placement { Now, Later };
    Result sendFile(const UploadPlan& plan, int index, qint64& allSent, Placement placement);
    Result placeWaiting(const UploadPlan& plan, const QList<int>& waiting);
    Result resumeFile(const UploadItem& item, const QString& travelling,
                      const FtpClient::Progress& progress, const Result& first);
    Result removeFiles(const QStringList& paths);
    Result writeManifest(const UploadPlan& plan, const QHash<QString, QByteArray>& hashes);
    bool stopped() const { return m_stop.load(); }

    std::unique_ptr<FtpClient> m_client;
    QString m_localRoot;     // ends with "/"
    QString m_remoteFolder;  // ends with "/"
    UploadOptions m_options;
    std::atomic<bool>& m_stop;
    // Temporary files begun on the server and not yet in place, kept across runs.
    std::unique_ptr<PartJournal> m_parts;
};

// An upload of a publish folder into a folder on the server, run once on a worker thread. Every
// change reaches the owner as a signal on the owner's thread, in the order it happened; nothing
// arrives after the object is gone. Destroying it while it runs stops the worker (the file being
// sent is abandoned) and waits for it; the client's time-outs bound that wait.
class FtpUpload : public QObject {
    Q_OBJECT
public:
    // `remoteFolder` is a server path; one without a leading "/" is taken from the login folder.
    FtpUpload(std::unique_ptr<FtpClient> client, const QString& localRoot,
              const QString& remoteFolder, QObject* parent = nullptr,
              const UploadOptions& options = UploadOptions::everyFile());
    ~FtpUpload() override;

    // Starts the worker; a second call does nothing.
    void start();
    // Asks the worker to stop: no further file is sent, the current one is abandoned and the
    // connection closes within about a second, whatever the server does.
    void cancel();
    bool isRunning() const { return m_thread.isRunning() && !m_ended; }
    bool hasEnded() const { return m_ended; }

Q_SIGNALS:
    void connecting();
    // Before each file: its 1-based number, the number of files, and the two paths.
    void fileStarted(int index, int total, const QString& localPath, const QString& remotePath);
    // While a file is sent: bytes of this file and of the whole upload.
    void bytesSent(qint64 fileSent, qint64 fileSize, qint64 allSent, qint64 allBytes);
    // The steps worth a line beside the files themselves: a folder made, a file continued from
    // where a cut-off upload left it, a file removed.
    void logLine(const QString& line);
    // A dry run: what would be sent, kept and removed, before `completed`.
    void changesPlanned(const QStringList& lines);
    // Before `completed`: files sent, left alone and removed.
    void summary(int sent, int unchanged, int removed);
    // Exactly one of the next three ends an upload; `finished` follows it. `completed` carries
    // the remote folder's entries, or none when the options leave the listing out.
    void failed(const QString& message);
    void cancelled();
    void completed(const QList<FtpEntry>& remoteEntries);
    void finished();

private:
    void end();

    QThread m_thread;
    std::atomic<bool> m_stop{false};
    std::unique_ptr<TFtpThread> m_worker;
    bool m_started = false;
    bool m_ended = false;
};
