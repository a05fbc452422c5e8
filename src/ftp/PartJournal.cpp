#include "ftp/PartJournal.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

#include "platform/AtomicWrite.h"

namespace {

// Far more than any real journal: a larger file is not ours to read.
constexpr qint64 kMaxJournalBytes = 4 << 20;
// File times move in clock ticks (at most 10 ms): a file changed in the current tick may change
// again unseen, so it is recorded only once a tick has passed.
constexpr qint64 kSettleMs = 20;

}  // namespace

PartJournal::PartJournal(QString file) : m_file(std::move(file)) {
    load();
}

QString PartJournal::pathFor(const QString& localRoot) {
    return UploadCacheFile(QStringLiteral("upload-parts"), localRoot);
}

bool PartJournal::continues(const QString& account, const QString& remote,
                            const QString& localPath) const {
    const auto found = m_parts.constFind(key(account, remote));
    return found != m_parts.constEnd() && found->size >= 0 &&
           *found == ReadLocalFileState(localPath);
}

void PartJournal::begin(const QString& account, const QString& remote, const QString& localPath) {
    if (m_file.isEmpty()) {
        return;
    }
    const LocalFileState state = ReadLocalFileState(localPath);
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const bool settled =
        state.size >= 0 && now - std::max(state.modified, state.changed) >= kSettleMs;
    const QString name = key(account, remote);
    if (!settled) {
        if (m_parts.remove(name) > 0) {
            save();
        }
        return;
    }
    const auto found = m_parts.constFind(name);
    if (found == m_parts.constEnd() || *found != state) {
        m_parts.insert(name, state);
        save();
    }
}

void PartJournal::end(const QString& account, const QString& remote) {
    if (m_parts.remove(key(account, remote)) > 0) {
        save();
    }
}

QString PartJournal::key(const QString& account, const QString& remote) {
    return account + QLatin1Char('\n') + remote;
}

void PartJournal::load() {
    QFile file(m_file);
    if (m_file.isEmpty() || file.size() > kMaxJournalBytes || !file.open(QIODevice::ReadOnly)) {
        return;
    }
    // A damaged journal counts as empty: parts are then sent afresh, as without one.
    const QJsonObject parts = QJsonDocument::fromJson(file.readAll()).object();
    for (auto it = parts.begin(); it != parts.end(); ++it) {
        const LocalFileState state = LocalFileStateFromJson(it.value().toObject());
        if (state.size >= 0) {
            m_parts.insert(it.key(), state);
        }
    }
}

// Only a help for the next run: a journal that cannot be written means a fresh start then.
void PartJournal::save() const {
    QJsonObject parts;
    for (auto it = m_parts.cbegin(); it != m_parts.cend(); ++it) {
        parts.insert(it.key(), LocalFileStateToJson(*it));
    }
    QDir().mkpath(QFileInfo(m_file).path());
    static_cast<void>(
        writeFileAtomically(m_file, QJsonDocument(parts).toJson(QJsonDocument::Compact)));
}
