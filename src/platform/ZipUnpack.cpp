#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QStorageInfo>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <zip.h>

#include "platform/ArchiveReader.h"
#include "platform/ConfinedFolder.h"
#include "platform/FileNames.h"
#include "platform/ZipEngine.h"

// Unpacking. Every entry is checked before anything is written: one unsafe entry refuses the
// whole archive, so a refused archive leaves the target folder untouched. Large archives are
// extracted by one thread per core, each with its own handle on the archive.

namespace {

// One entry that will be written.
struct PlannedEntry {
    zip_uint64_t index = 0;
    QStringList parts;  // path below the target folder, one plain name per part
    bool folder = false;
    zip_uint64_t size = 0;  // declared uncompressed size
};

struct EntryCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};
using EntryPtr = std::unique_ptr<zip_file_t, EntryCloser>;

// Below this much data one thread extracts everything.
constexpr zip_uint64_t kParallelFrom = 16 << 20;
constexpr int kMaxThreads = 4;

// Splits an entry name into plain names; none when the name could reach outside the target
// (absolute, "..", a backslash or a drive letter). "." and empty parts are dropped.
std::optional<QStringList> safeParts(const QString& name) {
    static const QRegularExpression driveLetter(QStringLiteral("^[A-Za-z]:"));
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
        driveLetter.match(name).hasMatch()) {
        return std::nullopt;
    }
    QStringList parts;
    for (const QString& part : name.split(QLatin1Char('/'))) {
        if (part == QStringLiteral("..")) {
            return std::nullopt;
        }
        if (!part.isEmpty() && part != QStringLiteral(".")) {
            parts.append(part);
        }
    }
    return parts;
}

// Resource forks and folders that macOS adds to archives it makes.
bool isMacJunk(const QStringList& parts) {
    return FileNames::sameName(parts.first(), QStringLiteral("__MACOSX")) ||
           parts.last().startsWith(QStringLiteral("._"));
}

// A local file header without its name and extra field.
constexpr zip_uint64_t kLocalHeaderSize = 30;

// One entry as checked: the bytes its local header and data take in the archive, and the entry
// to extract unless it is to be skipped.
struct CheckedEntry {
    zip_uint64_t storedBytes = 0;
    std::optional<PlannedEntry> entry;
};

ResultOf<CheckedEntry> checkEntry(zip_t* archive, zip_uint64_t index,
                                  const ZipEngine::UnpackLimits& limits) {
    zip_stat_t st;
    // Without the UTF-8 flag a name is taken as UTF-8 when it is valid UTF-8 (Info-ZIP on Linux
    // writes names so) and as CP437 otherwise (older Windows tools).
    const char* rawName = zip_get_name(archive, index, ZIP_FL_ENC_GUESS);
    if (rawName == nullptr || zip_stat_index(archive, index, ZIP_FL_ENC_GUESS, &st) != 0) {
        return Result::failure(QStringLiteral("Unreadable entry ") + QString::number(index));
    }
    const QString name = QString::fromUtf8(rawName);
    const char* storedName = zip_get_name(archive, index, ZIP_FL_ENC_RAW);
    const zip_uint64_t stored = kLocalHeaderSize +
                                (storedName == nullptr ? 0 : std::strlen(storedName)) +
                                ((st.valid & ZIP_STAT_COMP_SIZE) != 0 ? st.comp_size : 0);
    const auto refuse = [&name](const char* why) {
        return Result::failure(QString::fromLatin1(why) + QStringLiteral(": ") + name);
    };
    if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE) {
        return refuse("Encrypted entry");
    }
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0) {
        return refuse("Unreadable entry");
    }
    if (((attributes >> 16) & S_IFMT) == S_IFLNK) {
        return refuse("Link entry");
    }
    const std::optional<QStringList> parts = safeParts(name);
    if (!parts) {
        return refuse("Entry outside the folder");
    }
    PlannedEntry entry;
    entry.index = index;
    entry.parts = *parts;
    if (entry.parts.size() > limits.maxDepth) {
        return refuse("Entry nested too deep");
    }
    entry.folder = name.endsWith(QLatin1Char('/'));
    if (!entry.folder &&
        ((st.valid & ZIP_STAT_COMP_METHOD) == 0 ||
         !zip_compression_method_supported(static_cast<zip_int32_t>(st.comp_method), 0))) {
        return refuse("Unsupported compression");
    }
    entry.size = st.size;
    if (entry.parts.isEmpty() || isMacJunk(entry.parts)) {
        return CheckedEntry{stored, std::nullopt};
    }
    return CheckedEntry{stored, entry};
}

// Free space of the file system that holds `folder` (or its nearest existing parent).
qint64 freeSpaceFor(const QString& folder) {
    QString existing = QFileInfo(folder).absoluteFilePath();
    while (!QFileInfo(existing).isDir() && existing != QDir::rootPath()) {
        existing = QFileInfo(existing).absolutePath();
    }
    const QStorageInfo storage(existing);
    return storage.isValid() ? storage.bytesAvailable() : -1;
}

// Refuses archives whose data cannot be what they declare: entries that overlap and more
// written than the limits allow.
Result checkBudget(zip_uint64_t stored, zip_uint64_t total, zip_uint64_t archiveBytes,
                   const QString& target, const ZipEngine::UnpackLimits& limits) {
    // Entries that each have their own bytes fit in the archive side by side. More than fits
    // means entries share data, as in the overlapping zip bombs Info-ZIP's unzip refuses.
    if (stored > archiveBytes) {
        return Result::failure(QStringLiteral("Overlapping entry data"));
    }
    if (total > archiveBytes * zip_uint64_t(limits.maxRatio)) {
        return Result::failure(QStringLiteral("Compression ratio too high: %1 bytes from %2")
                                   .arg(total)
                                   .arg(archiveBytes));
    }
    const qint64 available =
        limits.availableBytes >= 0 ? limits.availableBytes : freeSpaceFor(target);
    if (available >= 0 && total > zip_uint64_t(available)) {
        return Result::failure(QStringLiteral("Not enough free space for %1 bytes").arg(total));
    }
    return Result::success();
}

ResultOf<std::vector<PlannedEntry>> planArchive(zip_t* archive, zip_uint64_t archiveBytes,
                                                const QString& target,
                                                const ZipEngine::UnpackLimits& limits) {
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    if (count < 0 || count > limits.maxEntries) {
        return Result::failure(QStringLiteral("Too many entries: ") + QString::number(count));
    }
    zip_uint64_t total = 0;
    zip_uint64_t stored = 0;
    QHash<QString, std::size_t> byName;
    std::vector<PlannedEntry> plan;
    for (zip_uint64_t i = 0; i < zip_uint64_t(count); ++i) {
        const ResultOf<CheckedEntry> checked = checkEntry(archive, i, limits);
        if (!checked) {
            return checked.status();
        }
        stored += checked.value().storedBytes;
        if (!checked.value().entry) {
            continue;
        }
        plan.push_back(*checked.value().entry);
        total += plan.back().size;
        if (plan.back().size > zip_uint64_t(limits.maxTotalSize) ||
            total > zip_uint64_t(limits.maxTotalSize)) {
            return Result::failure(QStringLiteral("Archive too large"));
        }
        // A name that comes twice: the later entry wins, as if written in archive order.
        const QString key = plan.back().parts.join(QLatin1Char('/'));
        if (const auto earlier = byName.constFind(key); earlier != byName.constEnd()) {
            plan[*earlier].parts.clear();
        }
        byName.insert(key, plan.size() - 1);
    }
    std::erase_if(plan, [](const PlannedEntry& entry) { return entry.parts.isEmpty(); });
    if (Result fits = checkBudget(stored, total, archiveBytes, target, limits); !fits) {
        return fits;
    }
    return plan;
}

// Streams one entry into the folder, stopping as soon as it yields more than it declared.
Result extractFile(zip_t* archive, const PlannedEntry& entry, ConfinedFolder& folder,
                   std::vector<char>& buffer) {
    const QString name = entry.parts.join(QLatin1Char('/'));
    EntryPtr file(zip_fopen_index(archive, entry.index, 0));
    if (!file) {
        return Result::failure(QStringLiteral("Cannot read ") + name + QStringLiteral(": ") +
                               QString::fromLocal8Bit(zip_strerror(archive)));
    }
    if (!folder.beginFile(entry.parts)) {
        return Result::failure(folder.error());
    }
    zip_uint64_t written = 0;
    for (;;) {
        const zip_int64_t n = zip_fread(file.get(), buffer.data(), buffer.size());
        if (n < 0) {
            folder.abandonFile();
            return Result::failure(QStringLiteral("Cannot read ") + name + QStringLiteral(": ") +
                                   QString::fromLocal8Bit(zip_file_strerror(file.get())));
        }
        if (n == 0) {
            break;
        }
        written += zip_uint64_t(n);
        if (written > entry.size) {
            folder.abandonFile();
            return Result::failure(QStringLiteral("More data than declared in ") + name);
        }
        if (!folder.write(buffer.data(), n)) {
            folder.abandonFile();
            return Result::failure(folder.error());
        }
    }
    if (written != entry.size) {
        folder.abandonFile();
        return Result::failure(QStringLiteral("Less data than declared in ") + name);
    }
    return folder.commitFile() ? Result::success() : Result::failure(folder.error());
}

// Hands out the files of a plan, largest first, to the extracting threads; remembers the
// first failure and stops everyone after it.
class Extraction {
public:
    Extraction(const QString& target, const std::vector<PlannedEntry>& plan) : m_target(target) {
        for (const PlannedEntry& entry : plan) {
            if (!entry.folder) {
                m_files.push_back(&entry);
                m_total += entry.size;
            }
        }
        std::stable_sort(
            m_files.begin(), m_files.end(),
            [](const PlannedEntry* a, const PlannedEntry* b) { return a->size > b->size; });
    }

    int threadsWanted() const {
        const int cores = int(std::max(1U, std::thread::hardware_concurrency()));
        return m_total >= kParallelFrom && m_files.size() > 1 ? std::min(cores, kMaxThreads) : 1;
    }

    void run(zip_t* archive) {
        ConfinedFolder folder(m_target);
        if (!folder.isOpen()) {
            fail(Result::failure(folder.error()));
            return;
        }
        std::vector<char> buffer(256 * 1024);
        for (std::size_t i = m_next++; i < m_files.size() && !m_stop; i = m_next++) {
            if (Result done = extractFile(archive, *m_files[i], folder, buffer); !done) {
                fail(done);
            }
        }
    }

    Result result() const { return m_failure; }

private:
    void fail(const Result& failure) {
        const std::lock_guard lock(m_mutex);
        if (!m_stop.exchange(true)) {
            m_failure = failure;
        }
    }

    const QString m_target;
    std::vector<const PlannedEntry*> m_files;
    zip_uint64_t m_total = 0;
    std::atomic<std::size_t> m_next{0};
    std::atomic<bool> m_stop{false};
    std::mutex m_mutex;
    Result m_failure = Result::success();
};

Result makeFolders(const QString& target, const std::vector<PlannedEntry>& plan) {
    ConfinedFolder folder(target);
    if (!folder.isOpen()) {
        return Result::failure(folder.error());
    }
    for (const PlannedEntry& entry : plan) {
        if (entry.folder && !folder.makeFolder(entry.parts)) {
            return Result::failure(folder.error());
        }
    }
    return Result::success();
}

}  // namespace

namespace ZipEngine {

Result unpack(const QString& archivePath, const QString& targetFolder, const UnpackLimits& limits) {
    QString error;
    ArchivePtr archive = openArchiveForReading(archivePath, error);
    if (!archive) {
        return Result::failure(QStringLiteral("Cannot read ") + archivePath + QStringLiteral(": ") +
                               error);
    }
    const auto archiveBytes = zip_uint64_t(QFileInfo(archivePath).size());
    const ResultOf<std::vector<PlannedEntry>> planned =
        planArchive(archive.get(), archiveBytes, targetFolder, limits);
    if (!planned) {
        return planned.status();
    }
    const std::vector<PlannedEntry>& plan = planned.value();
    if (Result made = makeFolders(targetFolder, plan); !made) {
        return made;
    }
    Extraction extraction(targetFolder, plan);
    std::vector<ArchivePtr> more;
    for (int i = 1; i < extraction.threadsWanted(); ++i) {
        if (ArchivePtr another = openArchiveForReading(archivePath, error)) {
            more.push_back(std::move(another));
        }
    }
    std::vector<std::thread> threads;
    for (ArchivePtr& another : more) {
        threads.emplace_back([&extraction, handle = another.get()] { extraction.run(handle); });
    }
    extraction.run(archive.get());
    for (std::thread& thread : threads) {
        thread.join();
    }
    return extraction.result();
}

}  // namespace ZipEngine
