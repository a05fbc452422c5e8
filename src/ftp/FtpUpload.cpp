#include "ftp/FtpUpload.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryFile>

#include "ftp/FileHashes.h"
#include "ftp/PartJournal.h"
#include "ftp/UploadChanges.h"

// What comparing with the server decided: the hashes read for it and what to send and remove.
struct PlannedUpload {
    QHash<QString, QByteArray> hashes;
    ChangeList changes;
};

namespace {

// Files from this size on are continued by the next upload when one is cut off.
constexpr qint64 kResumableFrom = qint64(1) << 20;
// From this many small files in a folder on, one listing checks them all.
constexpr int kListedFrom = 3;

QString withSlash(const QString& path) {
    return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

void scanFolder(const QString& root, const QString& relative, UploadPlan& plan) {
    const QDir dir(root + relative);
    const QDir::Filters all = QDir::NoDotAndDotDot | QDir::Hidden | QDir::System;
    const QFileInfoList files = dir.entryInfoList(QDir::Files | all, QDir::Name);
    for (const QFileInfo& file : files) {
        plan.files.append({relative + file.fileName(), file.size()});
        plan.totalBytes += file.size();
    }
    const QFileInfoList folders = dir.entryInfoList(QDir::Dirs | all, QDir::Name);
    for (const QFileInfo& folder : folders) {
        if (folder.isSymLink()) {
            continue;
        }
        const QString sub = relative + folder.fileName();
        plan.folders.append(sub);
        scanFolder(root, sub + QLatin1Char('/'), plan);
    }
}

QString parentOf(const QString& relative) {
    const qsizetype slash = relative.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : relative.left(slash + 1);
}

QString nameOf(const QString& relative) {
    return relative.mid(relative.lastIndexOf(QLatin1Char('/')) + 1);
}

// Every folder that holds one of the files, directly or below.
QSet<QString> foldersOf(const QList<UploadItem>& files) {
    QSet<QString> folders;
    for (const UploadItem& file : files) {
        for (QString folder = parentOf(file.relativePath); !folder.isEmpty();
             folder = parentOf(folder.chopped(1))) {
            folders.insert(folder.chopped(1));
        }
    }
    return folders;
}

}  // namespace

QString RemoteStartFolder(const QString& hostDirectory) {
    QString folder = hostDirectory;
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!folder.startsWith(QLatin1Char('/'))) {
        folder.prepend(QLatin1Char('/'));
    }
    return withSlash(folder);
}

UploadPlan ScanUploadFolder(const QString& localRoot) {
    UploadPlan plan;
    scanFolder(withSlash(localRoot), QString(), plan);
    return plan;
}

TFtpThread::TFtpThread(std::unique_ptr<FtpClient> client, const QString& localRoot,
                       const QString& remoteFolder, const UploadOptions& options,
                       std::atomic<bool>& stop)
    : m_client(std::move(client)),
      m_localRoot(withSlash(localRoot)),
      m_remoteFolder(withSlash(remoteFolder)),
      m_options(options),
      m_stop(stop) {}

TFtpThread::~TFtpThread() = default;

void TFtpThread::run() {
    Q_EMIT connecting();
    const UploadPlan plan = ScanUploadFolder(m_localRoot);
    const Result sent = sendPlan(plan);
    if (stopped()) {
        m_client->disconnect();
        Q_EMIT cancelled();
        return;
    }
    if (!sent) {
        m_client->disconnect();
        Q_EMIT failed(sent.message());
        return;
    }
    // The window shows the folder as it now is; a listing that fails shows as empty.
    const QList<FtpEntry> entries =
        m_options.listAfter ? m_client->listFolder(m_remoteFolder).valueOr({}) : QList<FtpEntry>();
    m_client->disconnect();
    Q_EMIT completed(entries);
}

Result TFtpThread::sendPlan(const UploadPlan& plan) {
    Result ready = m_client->connect();
    m_parts = std::make_unique<PartJournal>(m_options.tracked ? PartJournal::pathFor(m_localRoot)
                                                              : QString());
    FileHashes fileHashes(m_options.tracked ? FileHashes::cachePathFor(m_localRoot) : QString());
    if (!ready) {
        return ready;
    }
    ResultOf<PlannedUpload> planned = planChanges(plan, fileHashes);
    if (!planned || stopped()) {
        return planned.status();
    }
    auto [hashes, changes] = std::move(planned).value();
    if (m_options.dryRun) {
        Q_EMIT changesPlanned(DescribeChanges(changes));
        Q_EMIT summary(int(changes.send.size()), int(changes.unchanged.size()),
                       int(changes.remove.size()));
        return ready;
    }
    // An unchanged folder sends no bytes at all, the manifest included.
    const bool writesManifest = m_options.tracked && !changes.nothingToDo();
    std::atomic<bool> quit{false};
    auto reading = readHashesAside(writesManifest ? plan.files : QList<UploadItem>(), hashes,
                                   fileHashes, quit);
    if (!changes.nothingToDo()) {
        ready = makeFolders(plan, changes.send);
    }
    const UploadPlan toSend{plan.folders, changes.send, changes.sendBytes};
    qint64 allSent = 0;
    for (int first = 0; ready && first < toSend.files.size() && !stopped();) {
        int end = first + 1;
        const QString folder = parentOf(toSend.files.at(first).relativePath);
        while (end < toSend.files.size() && parentOf(toSend.files.at(end).relativePath) == folder) {
            ++end;
        }
        ready = sendFolder(toSend, first, end, allSent);
        first = end;
    }
    if (ready && !stopped()) {
        ready = removeFiles(changes.remove);
    }
    quit = !ready || stopped();
    hashes.insert(reading.get());
    if (ready && !stopped() && writesManifest) {
        ready = writeManifest(plan, hashes);
    }
    // Only a cache: without it the next upload reads the files again.
    static_cast<void>(fileHashes.save());
    if (ready && !stopped()) {
        Q_EMIT summary(int(changes.send.size()), int(changes.unchanged.size()),
                       int(changes.remove.size()));
    }
    return ready;
}

// The manifest lists the hash of every file. Those the plan did not need are read on another
// thread while the files travel, so that a large file is not read twice in a row.
std::future<QHash<QString, QByteArray>> TFtpThread::readHashesAside(
    const QList<UploadItem>& files, const QHash<QString, QByteArray>& known, FileHashes& fileHashes,
    const std::atomic<bool>& quit) const {
    QStringList unread;
    for (const UploadItem& item : files) {
        if (!known.contains(item.relativePath)) {
            unread << item.relativePath;
        }
    }
    if (unread.isEmpty()) {
        // Nothing to read: no thread to start, which an unchanged upload would wait for.
        std::promise<QHash<QString, QByteArray>> none;
        none.set_value({});
        return none.get_future();
    }
    return std::async(std::launch::async, [&fileHashes, &quit, unread, root = m_localRoot] {
        QHash<QString, QByteArray> read;
        for (const QString& path : unread) {
            if (quit) {
                break;
            }
            read.insert(path, fileHashes.hash(root, path, &quit));
        }
        return read;
    });
}

// What the server has, from the manifest the last upload left there or, without one, from the
// sizes the server lists. A manifest that cannot be read counts as none. Only a file whose size
// matches its manifest entry needs its hash read to decide.
ResultOf<PlannedUpload> TFtpThread::planChanges(const UploadPlan& plan, FileHashes& fileHashes) {
    std::optional<Manifest> manifest;
    QHash<QString, qint64> sizes;
    QHash<QString, QByteArray> hashes;
    if (m_options.changesOnly || m_options.removeDeleted) {
        const ResultOf<QByteArray> json =
            m_client->downloadSmall(m_remoteFolder + QLatin1String(kManifestName), 64 << 20);
        if (json) {
            manifest = ReadManifest(json.value());
        }
    }
    if (m_options.changesOnly && manifest) {
        for (const UploadItem& item : plan.files) {
            const auto entry = manifest->constFind(item.relativePath);
            if (entry == manifest->constEnd() || entry->size != item.size) {
                continue;
            }
            const QByteArray hash = fileHashes.hash(m_localRoot, item.relativePath, &m_stop);
            if (stopped()) {
                return PlannedUpload{hashes, {}};
            }
            if (hash.isEmpty()) {
                return cannotRead(item.relativePath);
            }
            hashes.insert(item.relativePath, hash);
        }
    } else if (m_options.changesOnly) {
        sizes = listedSizes(plan);
    }
    ChangeList changes = PlanChanges(plan, hashes, manifest, sizes, m_options);
    return PlannedUpload{std::move(hashes), std::move(changes)};
}

Result TFtpThread::cannotRead(const QString& relative) const {
    return Result::failure(
        QStringLiteral("Cannot read %1").arg(QDir::toNativeSeparators(m_localRoot + relative)));
}

// The sizes of the files the server has, one listing per folder of the plan: a folder it does
// not have yet lists as empty.
QHash<QString, qint64> TFtpThread::listedSizes(const UploadPlan& plan) {
    QHash<QString, qint64> sizes;
    QStringList folders{QString()};
    for (const QString& folder : plan.folders) {
        folders << folder + QLatin1Char('/');
    }
    for (const QString& folder : std::as_const(folders)) {
        if (stopped()) {
            continue;
        }
        const ResultOf<QList<FtpEntry>> entries =
            m_client->listFolder(m_remoteFolder + folder, FtpClient::Hidden::Include);
        if (!entries) {
            continue;
        }
        for (const FtpEntry& entry : entries.value()) {
            if (!entry.isFolder && entry.size >= 0) {
                sizes.insert(folder + entry.name, entry.size);
            }
        }
    }
    return sizes;
}

// Only what the previous manifest listed; a file that is already gone is no failure.
Result TFtpThread::removeFiles(const QStringList& paths) {
    for (const QString& path : paths) {
        if (m_client->deleteFile(m_remoteFolder + path)) {
            Q_EMIT logLine(QStringLiteral("Removed %1").arg(path));
        }
    }
    return Result::success();
}

// Written last, under a temporary name, so a manifest on the server always describes files that
// are all in place.
Result TFtpThread::writeManifest(const UploadPlan& plan, const QHash<QString, QByteArray>& hashes) {
    QList<ManifestEntry> entries;
    for (const UploadItem& item : plan.files) {
        const QByteArray hash = hashes.value(item.relativePath);
        if (hash.isEmpty()) {
            return cannotRead(item.relativePath);
        }
        entries.append({item.relativePath, item.size, hash});
    }
    QTemporaryFile local;
    if (!local.open() || local.write(WriteManifest(entries)) < 0 || !local.flush()) {
        return Result::failure(
            QStringLiteral("Cannot write the upload manifest: %1").arg(local.errorString()));
    }
    const QString name = QLatin1String(kManifestName);
    const QString temporary = m_remoteFolder + TemporaryName(name);
    Result written = m_client->uploadFile(local.fileName(), temporary);
    if (written) {
        written = m_client->renameFile(temporary, m_remoteFolder + name);
    }
    if (!written) {
        // Best effort: a temporary name left behind is replaced by the next upload.
        static_cast<void>(m_client->deleteFile(temporary));
        return Result::failure(QStringLiteral("%1: %2").arg(name, written.message()));
    }
    return written;
}

// Makes the folders the files to send go to, parents first. Each parent is listed once.
Result TFtpThread::makeFolders(const UploadPlan& plan, const QList<UploadItem>& files) {
    // The target folder itself must exist; a listing proves that it can be entered.
    const ResultOf<QStringList> target = m_client->listNames(m_remoteFolder);
    if (!target) {
        return Result::failure(QStringLiteral("Cannot open the remote folder %1: %2")
                                   .arg(m_remoteFolder, target.message()));
    }
    // Folders that hold a file to send, and empty ones, which the server should have too.
    const QSet<QString> sending = foldersOf(files);
    const QSet<QString> filled = foldersOf(plan.files);
    QHash<QString, QStringList> listed{{QString(), target.value()}};
    for (const QString& folder : plan.folders) {
        if (stopped()) {
            break;
        }
        if (!sending.contains(folder) && filled.contains(folder)) {
            continue;
        }
        const Result made = ensureFolder(folder, listed);
        if (!made) {
            return made;
        }
    }
    return Result::success();
}

// Makes a folder unless the server already has it (in any letter case). A folder that was there
// or could not be made is entered, since a name that is no folder only shows when it is used.
Result TFtpThread::ensureFolder(const QString& relative, QHash<QString, QStringList>& listed) {
    const QString parent = parentOf(relative);
    if (!listed.contains(parent)) {
        listed.insert(parent, m_client->listNames(m_remoteFolder + parent).valueOr({}));
    }
    const QString name = nameOf(relative);
    bool exists = false;
    for (const QString& entry : listed.value(parent)) {
        exists = exists || nameOf(entry).compare(name, Qt::CaseInsensitive) == 0;
    }
    const QString remote = m_remoteFolder + relative;
    if (!exists && m_client->makeFolder(remote)) {
        Q_EMIT logLine(QStringLiteral("Created folder %1").arg(remote));
        listed.insert(relative + QLatin1Char('/'), {});
        return Result::success();
    }
    const ResultOf<QStringList> entered = m_client->listNames(remote);
    if (!entered) {
        return Result::failure(
            QStringLiteral("Cannot open the remote folder %1: %2").arg(remote, entered.message()));
    }
    listed.insert(relative + QLatin1Char('/'), entered.value());
    return Result::success();
}

// The files of one folder. The server is asked how much it holds of each file it received
// before the file goes in place. Small files wait under their temporary names until the folder
// is done, and one listing answers for all of them: asking after each would cost a round trip
// per file, most of the time a small file takes.
Result TFtpThread::sendFolder(const UploadPlan& plan, int first, int end, qint64& allSent) {
    const auto waits = [&](int index) {
        return m_options.tracked && plan.files.at(index).size < kResumableFrom;
    };
    int small = 0;
    for (int i = first; i < end; ++i) {
        small += waits(i) ? 1 : 0;
    }
    const bool listed = small >= kListedFrom;
    QList<int> waiting;
    for (int i = first; i < end && !stopped(); ++i) {
        const Placement placement = listed && waits(i) ? Placement::Later : Placement::Now;
        if (Result sent = sendFile(plan, i, allSent, placement); !sent) {
            return sent;
        }
        if (placement == Placement::Later) {
            waiting << i;
        }
    }
    return waiting.isEmpty() || stopped() ? Result::success() : placeWaiting(plan, waiting);
}

// Files of one folder that are on the server under their temporary names: each goes in place
// once the folder's listing shows the server holds all of it. A file the listing leaves out is
// asked about alone.
Result TFtpThread::placeWaiting(const UploadPlan& plan, const QList<int>& waiting) {
    const QString folder = m_remoteFolder + parentOf(plan.files.at(waiting.first()).relativePath);
    QHash<QString, qint64> held;
    const QList<FtpEntry> entries =
        m_client->listFolder(folder, FtpClient::Hidden::Include).valueOr({});
    for (const FtpEntry& entry : entries) {
        if (!entry.isFolder) {
            held.insert(entry.name, entry.size);
        }
    }
    for (const int index : waiting) {
        const UploadItem& item = plan.files.at(index);
        const QString travelling = m_remoteFolder + TemporaryName(item.relativePath);
        // A server that cannot tell counts as -1; the rename shows whether the file is there.
        const qint64 stored = held.contains(nameOf(travelling))
                                  ? held.value(nameOf(travelling))
                                  : m_client->remoteSize(travelling).valueOr(-1);
        Result done = CheckStoredSize(stored, item.size);
        if (done) {
            done = m_client->renameFile(travelling, m_remoteFolder + item.relativePath);
        }
        if (!done) {
            return Result::failure(QStringLiteral("%1: %2").arg(item.relativePath, done.message()));
        }
    }
    return Result::success();
}

Result TFtpThread::sendFile(const UploadPlan& plan, int index, qint64& allSent,
                            Placement placement) {
    const UploadItem& item = plan.files.at(index);
    const QString local = m_localRoot + item.relativePath;
    const QString remote = m_remoteFolder + item.relativePath;
    const int total = int(plan.files.size());
    Q_EMIT fileStarted(index + 1, total, local, remote);
    if (index == 0) {
        Q_EMIT bytesSent(0, item.size, allSent, plan.totalBytes);
    }

    // Bytes are reported every 50 ms while a file travels, and once when it has arrived: a small
    // file is then one report, not a flood of events for the window, each waking it.
    QElapsedTimer sinceReport;
    sinceReport.start();
    qint64 lastSent = 0;
    const auto progress = [&](qint64 sent, qint64) {
        if (sent > lastSent && sinceReport.elapsed() >= 50) {
            lastSent = sent;
            sinceReport.restart();
            Q_EMIT bytesSent(sent, item.size, allSent + sent, plan.totalBytes);
        }
        return !stopped();
    };
    // A visitor never loads a half-written file: it travels under a temporary name.
    const QString travelling =
        m_options.tracked ? m_remoteFolder + TemporaryName(item.relativePath) : remote;
    const bool tracked = travelling != remote;
    // What an earlier run began of this very file is continued; anything else starts afresh.
    // Small files are sent again whole: recording them would cost more than it saves.
    const bool journaled = tracked && item.size >= kResumableFrom;
    const bool continuing = journaled && m_parts->continues(m_client->account(), travelling, local);
    if (journaled) {
        m_parts->begin(m_client->account(), travelling, local);
    }
    const bool later = placement == Placement::Later;
    Result sent = m_client->uploadFile(
        local, travelling, progress,
        continuing ? FtpClient::UploadStart::Resume : FtpClient::UploadStart::Fresh,
        later ? FtpClient::SizeCheck::ByCaller : FtpClient::SizeCheck::Now);
    if (sent && continuing && m_client->lastUpload().offset > 0) {
        Q_EMIT logLine(QStringLiteral("Resumed %1 at byte %2 of %3")
                           .arg(item.relativePath)
                           .arg(m_client->lastUpload().offset)
                           .arg(item.size));
    }
    if (!sent && tracked) {
        sent = resumeFile(item, travelling, progress, sent);
    }
    if (sent && tracked && !later) {
        sent = m_client->renameFile(travelling, remote);
        if (sent && journaled) {
            m_parts->end(m_client->account(), travelling);
        }
    }
    if (!sent) {
        // The temporary file stays on the server: the next upload continues it while this
        // file is unchanged, and replaces it otherwise.
        return Result::failure(QStringLiteral("%1: %2").arg(item.relativePath, sent.message()));
    }
    allSent += item.size;
    Q_EMIT bytesSent(item.size, item.size, allSent, plan.totalBytes);
    return Result::success();
}

// A file cut off mid-way (a dropped connection, a server restarted) continues on a new
// connection from what the server holds of it. Only the temporary name is resumed: what it
// holds was sent by this upload, so it is the start of this very file. The attempts stop when
// one gets no further than the one before, so a server that refuses the file outright is not
// asked again and again.
Result TFtpThread::resumeFile(const UploadItem& item, const QString& travelling,
                              const FtpClient::Progress& progress, const Result& first) {
    constexpr int kAttempts = 3;
    Result sent = first;
    qint64 reached = m_client->lastUpload().offset + m_client->lastUpload().sent;
    for (int attempt = 0; attempt < kAttempts && !stopped(); ++attempt) {
        m_client->disconnect();
        sent = m_client->uploadFile(m_localRoot + item.relativePath, travelling, progress,
                                    FtpClient::UploadStart::Resume);
        const FtpClient::UploadReport& report = m_client->lastUpload();
        if (sent) {
            Q_EMIT logLine(QStringLiteral("Resumed %1 at byte %2 of %3")
                               .arg(item.relativePath)
                               .arg(report.offset)
                               .arg(item.size));
            return sent;
        }
        if (report.offset + report.sent <= reached) {
            break;
        }
        reached = report.offset + report.sent;
    }
    return sent;
}

FtpUpload::FtpUpload(std::unique_ptr<FtpClient> client, const QString& localRoot,
                     const QString& remoteFolder, QObject* parent, const UploadOptions& options)
    : QObject(parent),
      m_worker(std::make_unique<TFtpThread>(std::move(client), localRoot, remoteFolder, options,
                                            m_stop)) {
    qRegisterMetaType<QList<FtpEntry>>();
    m_worker->moveToThread(&m_thread);
    // The worker's signals cross to this object's thread by queue; once this object is gone Qt
    // drops whatever is still queued, so a closed window hears nothing.
    connect(&m_thread, &QThread::started, m_worker.get(), &TFtpThread::run);
    connect(m_worker.get(), &TFtpThread::connecting, this, &FtpUpload::connecting);
    connect(m_worker.get(), &TFtpThread::fileStarted, this, &FtpUpload::fileStarted);
    connect(m_worker.get(), &TFtpThread::bytesSent, this, &FtpUpload::bytesSent);
    connect(m_worker.get(), &TFtpThread::logLine, this, &FtpUpload::logLine);
    connect(m_worker.get(), &TFtpThread::changesPlanned, this, &FtpUpload::changesPlanned);
    connect(m_worker.get(), &TFtpThread::summary, this, &FtpUpload::summary);
    connect(m_worker.get(), &TFtpThread::failed, this, [this](const QString& message) {
        end();
        Q_EMIT failed(message);
        Q_EMIT finished();
    });
    connect(m_worker.get(), &TFtpThread::cancelled, this, [this] {
        end();
        Q_EMIT cancelled();
        Q_EMIT finished();
    });
    connect(m_worker.get(), &TFtpThread::completed, this, [this](const QList<FtpEntry>& entries) {
        end();
        Q_EMIT completed(entries);
        Q_EMIT finished();
    });
}

FtpUpload::~FtpUpload() {
    cancel();
    m_thread.quit();
    m_thread.wait();
}

void FtpUpload::start() {
    if (!m_started) {
        m_started = true;
        m_thread.start();
    }
}

void FtpUpload::cancel() {
    m_stop = true;
    m_worker->abandonClient();
}

// The worker has reported its end: its thread may stop.
void FtpUpload::end() {
    m_ended = true;
    m_thread.quit();
}

#include "moc_FtpUpload.cpp"
