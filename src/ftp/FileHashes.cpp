/*
 * Computes SHA-256 hashes of local files and caches them per local folder in a JSON file keyed by
 * relative path. The constructor loads the cache into m_remembered. hash answers from it while a
 * file's size and times match, otherwise reads the file, and records each answer worth keeping in
 * m_used. save writes m_used back, so entries not looked up since loading drop out. Both maps are
 * touched only under m_lock.
 */
#include "ftp/FileHashes.h"

#include <openssl/evp.h>

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>
#include <memory>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

// 64 MiB; a larger cache file is ignored and everything is hashed afresh.
constexpr qint64 kMaxCacheBytes = 64 << 20;

}  // namespace

bool IsSha256Hex(const QByteArray& text) {
    if (text.size() != 64) {
        return false;
    }
    for (const char c : text) {
        // Upper-case digits are rejected, matching the lower-case text toHex writes.
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    return true;
}

// OpenSSL's SHA-256 uses the processor's SHA instructions, several times faster than
// QCryptographicHash on the large media files an upload reads.
QByteArray FileSha256(const QString& path, const std::atomic<bool>* stop) {
    QFile file(path);
    // The unique_ptr frees the context on every return below.
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(),
                                                                          &EVP_MD_CTX_free);
    if (!file.open(QIODevice::ReadOnly) || !context ||
        EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1) {
        return {};
    }
    // 1 MiB per read; stop is checked after each read, so a cancel takes effect within one buffer.
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    for (;;) {
        const qint64 read = file.read(buffer.data(), buffer.size());
        if (read < 0 || (stop != nullptr && stop->load())) {
            return {};
        }
        if (read == 0) {
            break;
        }
        EVP_DigestUpdate(context.get(), buffer.constData(), size_t(read));
    }
    // SHA-256 gives 32 bytes, 64 hex characters, the form IsSha256Hex accepts on loading.
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(context.get(), digest, &length) != 1) {
        return {};
    }
    return QByteArray(reinterpret_cast<const char*>(digest), int(length)).toHex();
}

FileHashes::FileHashes(const QString& cacheFile, qint64 settleMs)
    : m_file(cacheFile), m_settleMs(settleMs) {
    QFile file(m_file);
    // A missing, unreadable or oversized cache leaves nothing remembered; unparseable JSON gives
    // an empty object with the same effect.
    if (m_file.isEmpty() || !file.open(QIODevice::ReadOnly) || file.size() > kMaxCacheBytes) {
        return;
    }
    const QJsonObject files = QJsonDocument::fromJson(file.readAll()).object();
    for (auto it = files.begin(); it != files.end(); ++it) {
        const QJsonObject value = it.value().toObject();
        const Entry entry{LocalFileStateFromJson(value),
                          value.value(QStringLiteral("sha256")).toString().toLatin1()};
        // A missing size reads as -1, so entries without one, or with a malformed hash, are
        // dropped.
        if (entry.state.size >= 0 && IsSha256Hex(entry.sha256)) {
            m_remembered.insert(it.key(), entry);
        }
    }
}

QString UploadCacheFile(const QString& kind, const QString& localRoot) {
    // The absolute path is hashed so differently spelled paths to the same folder share one cache
    // file; the SHA-1 gives a 40-character hex name.
    const QByteArray key =
        QCryptographicHash::hash(QDir(localRoot).absolutePath().toUtf8(), QCryptographicHash::Sha1);
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
           QStringLiteral("/BrelRidadPlayer/") + kind + QLatin1Char('/') +
           QString::fromLatin1(key.toHex()) + QStringLiteral(".json");
}

QString FileHashes::cachePathFor(const QString& localRoot) {
    return UploadCacheFile(QStringLiteral("upload-hashes"), localRoot);
}

QByteArray FileHashes::hash(const QString& root, const QString& relative,
                            const std::atomic<bool>* stop) {
    // The state is taken before the file is read, so a change during reading shows as a mismatch
    // next time and forces a new read.
    Entry now{ReadLocalFileState(root + relative), {}};
    {
        // The lock is held only for the lookup, so two threads can hash files at the same time.
        const QMutexLocker locked(&m_lock);
        const auto known = m_remembered.constFind(relative);
        if (known != m_remembered.constEnd() && known->state == now.state) {
            // A hit is copied into m_used so that save keeps it.
            m_used.insert(relative, *known);
            return known->sha256;
        }
    }
    now.sha256 = FileSha256(root + relative, stop);
    const qint64 latest = std::max(now.state.modified, now.state.changed);
    // With settleMs 2000, a file changed 1500 ms before it is read is hashed but not kept, and its
    // old entry is dropped at the next save.
    if (!now.sha256.isEmpty() && QDateTime::currentMSecsSinceEpoch() - latest >= m_settleMs) {
        const QMutexLocker locked(&m_lock);
        m_used.insert(relative, now);
        m_changed = true;
    }
    return now.sha256;
}

// Size and times straight from stat() where there is one: QFileInfo's dates go through the
// local time zone, which costs more than the rest of an unchanged upload of many small files.
LocalFileState ReadLocalFileState(const QString& path) {
    LocalFileState state;
#ifdef Q_OS_UNIX
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) == 0) {
        state.size = qint64(status.st_size);
        // Nanoseconds are truncated to whole milliseconds, the same unit the other branch gives.
        state.modified = qint64(status.st_mtim.tv_sec) * 1000 + status.st_mtim.tv_nsec / 1000000;
        state.changed = qint64(status.st_ctim.tv_sec) * 1000 + status.st_ctim.tv_nsec / 1000000;
    }
#else
    const QFileInfo info(path);
    state.size = info.size();
    state.modified = info.lastModified().toMSecsSinceEpoch();
    state.changed = info.metadataChangeTime().toMSecsSinceEpoch();
#endif
    return state;
}

QJsonObject LocalFileStateToJson(const LocalFileState& state) {
    return {{QStringLiteral("size"), double(state.size)},
            {QStringLiteral("modified"), double(state.modified)},
            {QStringLiteral("changed"), double(state.changed)}};
}

LocalFileState LocalFileStateFromJson(const QJsonObject& object) {
    LocalFileState state;
    // Default -1 marks a missing size, which the constructor rejects; doubles hold millisecond
    // times and sizes exactly.
    state.size = qint64(object.value(QStringLiteral("size")).toDouble(-1));
    state.modified = qint64(object.value(QStringLiteral("modified")).toDouble());
    state.changed = qint64(object.value(QStringLiteral("changed")).toDouble());
    return state;
}

Result FileHashes::save() {
    {
        const QMutexLocker locked(&m_lock);
        // Nothing new, nothing forgotten: the file says it already.
        if (m_file.isEmpty() || (!m_changed && m_used.size() == m_remembered.size())) {
            return Result::success();
        }
    }
    QJsonObject files;
    {
        const QMutexLocker locked(&m_lock);
        for (auto it = m_used.cbegin(); it != m_used.cend(); ++it) {
            QJsonObject entry = LocalFileStateToJson(it->state);
            entry.insert(QStringLiteral("sha256"), QString::fromLatin1(it->sha256));
            files.insert(it.key(), entry);
        }
    }
    // A folder that cannot be made shows up as the open failure below.
    QDir().mkpath(QFileInfo(m_file).path());
    // QSaveFile writes aside and replaces the file only on commit, so a failed write leaves the
    // previous cache intact.
    QSaveFile file(m_file);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(QJsonDocument(files).toJson(QJsonDocument::Compact)) < 0 || !file.commit()) {
        return Result::failure(
            QStringLiteral("Cannot write %1: %2").arg(m_file, file.errorString()));
    }
    return Result::success();
}
