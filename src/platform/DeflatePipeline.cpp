/*
 * Cuts each file into jobs of kChunkSize, and the threads started by the constructor claim those
 * jobs in index order through nextJob. Each thread has its own Worker, which reads the chunk plus
 * up to 32 KiB before it and compresses it. Outcomes go into m_finished, keyed by job index, and
 * take hands them out strictly by index, so a file's chunks come out in order even when threads
 * finish out of order. m_window caps how far m_next may run ahead of m_taken, which bounds the
 * memory held. The destructor sets m_stop, wakes both waits and joins every thread.
 */
#include "platform/DeflatePipeline.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

using ZipEngine::PackFile;

namespace {

// Deflate looks back at most this far, so it is all a chunk needs of the one before it.
constexpr qint64 kDictionarySize = 32 * 1024;
// Three slices of this size decide whether a chunk is worth searching for matches.
constexpr qint64 kSampleSize = 16 * 1024;
// A chunk whose samples shrink by less than 0.5 % is written as stored blocks.
constexpr qint64 kKeepPerMille = 995;

// Closes the descriptor on every return path of readInput; a negative descriptor is never closed.
class FileHandle {
public:
    explicit FileHandle(int fd) : m_fd(fd) {}
    ~FileHandle() {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

// Reads errno, so it must be called right after the call that failed.
QString systemError(const QString& what, const QString& path) {
    return what + QStringLiteral(" ") + path + QStringLiteral(": ") +
           QString::fromLocal8Bit(std::strerror(errno));
}

// Reads exactly `length` bytes at `offset`; false on an error or an early end of file.
bool readFully(int fd, unsigned char* buffer, qint64 length, qint64 offset) {
    // pread uses an explicit offset, so there is no shared file position. A read interrupted by a
    // signal is retried, and an end of file before `length` bytes (a file that shrank) is reported
    // as ENODATA, so systemError gives a readable reason.
    while (length > 0) {
        const ssize_t n = ::pread(fd, buffer, static_cast<size_t>(length), offset);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            if (n == 0) {
                errno = ENODATA;
            }
            return false;
        }
        buffer += n;
        length -= n;
        offset += n;
    }
    return true;
}

}  // namespace

// One worker thread's compression state, reused for every chunk it handles.
class DeflatePipeline::Worker {
public:
    // Negative window bits make both streams raw deflate, with no zlib header or trailer.
    // m_deflate runs at the requested level and m_stored at level 0 for chunks judged
    // incompressible. If either init fails, m_ok is false and every run reports the error instead
    // of compressing.
    Worker(int level, bool skipIncompressible) : m_level(level), m_skip(skipIncompressible) {
        m_ok = deflateInit2(&m_deflate, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) ==
                   Z_OK &&
               deflateInit2(&m_stored, 0, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) == Z_OK;
    }
    ~Worker() {
        deflateEnd(&m_deflate);
        deflateEnd(&m_stored);
    }
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    Outcome run(const PackFile& file, const Job& job) {
        Outcome outcome;
        if (!m_ok) {
            outcome.error = QStringLiteral("Out of memory for compression");
            return outcome;
        }
        const ResultOf<qint64> read = readInput(file, job);
        if (!read) {
            outcome.error = read.message();
            return outcome;
        }
        const qint64 dictionary = read.value();
        const unsigned char* data = m_input.data() + dictionary;
        Chunk& chunk = outcome.chunk;
        chunk.inputSize = job.length;
        chunk.last = job.last;
        // The CRC starts from 0 and covers only this chunk's own bytes, never the dictionary that
        // comes before them.
        chunk.crc = static_cast<std::uint32_t>(crc32_z(0, data, static_cast<z_size_t>(job.length)));
        if (m_level == 0) {
            chunk.data = QByteArray(reinterpret_cast<const char*>(data), job.length);
        } else if (looksIncompressible(data, job.length)) {
            // Stored blocks never refer back to earlier data, so the stored stream gets no
            // dictionary.
            chunk.data = compress(m_stored, nullptr, 0, data, job.length, job.last);
        } else {
            chunk.data =
                compress(m_deflate, m_input.data(), dictionary, data, job.length, job.last);
        }
        if (chunk.data.isNull()) {
            outcome.error = QStringLiteral("Compression failed for ") + file.path;
        }
        return outcome;
    }

private:
    // Fills m_input with up to 32 KiB before the chunk (the dictionary) and the chunk itself;
    // gives the dictionary's length.
    ResultOf<qint64> readInput(const PackFile& file, const Job& job) {
        // The file is opened again for every chunk. O_NOFOLLOW refuses a link at the last name,
        // and the size is checked against the one recorded in PackFile, so a file that was
        // replaced or resized since planning fails instead of giving a mismatched entry.
        const FileHandle fd(
            ::open(QFile::encodeName(file.path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
        if (fd.get() < 0) {
            return Result::failure(systemError(QStringLiteral("Cannot open"), file.path));
        }
        struct stat info {};
        if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size != file.size) {
            return Result::failure(QStringLiteral("File changed while packing: ") + file.path);
        }
        // For a chunk at offset 3 MiB, the dictionary is 32 KiB and reading starts at 3 MiB − 32
        // KiB. The first chunk (offset 0) gets none, and level 0 never needs one.
        const qint64 dictionary = m_level == 0 ? 0 : std::min(kDictionarySize, job.offset);
        m_input.resize(static_cast<size_t>(dictionary + job.length));
        if (!readFully(fd.get(), m_input.data(), dictionary + job.length,
                       job.offset - dictionary)) {
            return Result::failure(systemError(QStringLiteral("Cannot read"), file.path));
        }
        return dictionary;
    }

    // True when samples from the start, middle and end of the data hardly shrink.
    bool looksIncompressible(const unsigned char* data, qint64 length) {
        // Sampling needs skipping to be on and a chunk of at least 64 KiB, so the three 16 KiB
        // slices fit; a shorter chunk, such as a file's short tail, is always deflated.
        if (!m_skip || length < 4 * kSampleSize) {
            return false;
        }
        // For a 1 MiB chunk the slices start at 0, at 512 KiB − 8 KiB and at 1 MiB − 16 KiB; at
        // the 64 KiB minimum they start at 0, 24 KiB and 48 KiB, so they do not overlap.
        const qint64 starts[] = {0, length / 2 - kSampleSize / 2, length - kSampleSize};
        qint64 packed = 0;
        for (const qint64 start : starts) {
            // Each sample is compressed as a finished stream on m_deflate; compress resets that
            // stream before the chunk itself is done, so sampling leaves no state behind.
            packed += compress(m_deflate, nullptr, 0, data + start, kSampleSize, true).size();
        }
        // Three slices make 49152 input bytes, so the chunk counts as incompressible when the
        // samples pack to at least 49152 × 0.995 = 48906.24 bytes, that is 48907 or more.
        return packed * 1000 >= kKeepPerMille * 3 * kSampleSize;
    }

    // Deflates one chunk; a last chunk ends the stream, any other ends on a byte boundary
    // (sync flush) so that the next chunk's data can follow it. Null on a zlib error.
    static QByteArray compress(z_stream& stream, const unsigned char* dictionary,
                               qint64 dictionaryLength, const unsigned char* data, qint64 length,
                               bool last) {
        // Each chunk starts from a fresh stream; only the dictionary links it to the data before
        // it.
        if (deflateReset(&stream) != Z_OK) {
            return {};
        }
        if (dictionaryLength > 0 &&
            deflateSetDictionary(&stream, dictionary, static_cast<uInt>(dictionaryLength)) !=
                Z_OK) {
            return {};
        }
        // Room is taken from deflateBound plus 64 bytes for the flush marker; when it runs out,
        // the buffer doubles and deflate continues where it stopped.
        QByteArray out(
            static_cast<qsizetype>(deflateBound(&stream, static_cast<uLong>(length))) + 64,
            Qt::Uninitialized);
        stream.next_in = const_cast<unsigned char*>(data);
        stream.avail_in = static_cast<uInt>(length);
        qsizetype produced = 0;
        const int flush = last ? Z_FINISH : Z_SYNC_FLUSH;
        for (;;) {
            stream.next_out = reinterpret_cast<unsigned char*>(out.data()) + produced;
            stream.avail_out = static_cast<uInt>(out.size() - produced);
            const int rc = deflate(&stream, flush);
            produced = out.size() - stream.avail_out;
            if (rc == Z_STREAM_ERROR) {
                return {};
            }
            // A finishing stream is done at Z_STREAM_END. A sync flush is complete once deflate
            // leaves output room unused, because a full buffer may still hold pending output.
            const bool done = last ? rc == Z_STREAM_END : stream.avail_out != 0;
            if (done) {
                break;
            }
            out.resize(out.size() * 2);
        }
        out.truncate(produced);
        return out;
    }

    z_stream m_deflate{};
    z_stream m_stored{};
    bool m_ok = false;
    const int m_level;
    const bool m_skip;
    std::vector<unsigned char> m_input;
};

DeflatePipeline::DeflatePipeline(const QList<PackFile>& files,
                                 const ZipEngine::PackOptions& options)
    : m_files(files), m_options(options) {
    // Jobs are planned before any thread starts, so m_jobs never changes while workers read it
    // without the lock.
    planJobs();
    const int cores = static_cast<int>(std::max(1U, std::thread::hardware_concurrency()));
    const int threads = m_options.level == 0 ? 1 : (options.threads > 0 ? options.threads : cores);
    // The window is four jobs per thread and at least 4: eight threads allow 32 chunks (about 32
    // MiB of input) to be started but not yet taken.
    m_window = static_cast<std::size_t>(std::max(4, threads * 4));
    for (int i = 0; i < threads; ++i) {
        m_threads.emplace_back([this] { work(); });
    }
}

DeflatePipeline::~DeflatePipeline() {
    {
        // m_stop is set under the mutex so that both waits see it when they wake; a worker
        // finishes its current chunk before it notices.
        const std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_room.notify_all();
    m_ready.notify_all();
    for (std::thread& thread : m_threads) {
        thread.join();
    }
}

void DeflatePipeline::planJobs() {
    // Empty files have no data to compress: they are stored without a job.
    for (int i = 0; i < m_files.size(); ++i) {
        const qint64 size = m_files[i].size;
        for (qint64 offset = 0; offset < size; offset += kChunkSize) {
            // A 2.5 MiB file becomes jobs at offsets 0, 1 MiB and 2 MiB with lengths 1, 1 and 0.5
            // MiB; only the third is marked last.
            const qint64 length = std::min(kChunkSize, size - offset);
            m_jobs.push_back({i, offset, length, offset + length >= size});
        }
    }
}

ResultOf<DeflatePipeline::Chunk> DeflatePipeline::take(int fileIndex) {
    std::unique_lock lock(m_mutex);
    // The requested file must own the next job in order, or the call fails without waiting. The
    // wait ends when that job's outcome arrives or the pipeline stops.
    if (m_taken >= m_jobs.size() || m_jobs[m_taken].file != fileIndex) {
        return Result::failure(QStringLiteral("Archive entries were requested out of order"));
    }
    m_ready.wait(lock, [this] { return m_stop || m_finished.count(m_taken) != 0; });
    if (m_stop) {
        return Result::failure(QStringLiteral("Packing was stopped"));
    }
    auto node = m_finished.extract(m_taken);
    // Moving m_taken on widens the window for waiting workers, so m_room is notified after the
    // unlock. A failed job is consumed too before its error is returned.
    ++m_taken;
    lock.unlock();
    m_room.notify_all();
    if (!node.mapped().error.isEmpty()) {
        return Result::failure(node.mapped().error);
    }
    return std::move(node.mapped().chunk);
}

std::optional<std::size_t> DeflatePipeline::nextJob() {
    std::unique_lock lock(m_mutex);
    // With a window of 16 and m_taken at 3, jobs up to index 18 may start. Returning none at the
    // end or on stop ends the worker's loop.
    m_room.wait(
        lock, [this] { return m_stop || m_next >= m_jobs.size() || m_next < m_taken + m_window; });
    if (m_stop || m_next >= m_jobs.size()) {
        return std::nullopt;
    }
    return m_next++;
}

void DeflatePipeline::finish(std::size_t index, Outcome&& outcome) {
    {
        const std::lock_guard lock(m_mutex);
        // take waits for one particular index, so every waiter is woken and each checks whether
        // its own outcome is there.
        m_finished.emplace(index, std::move(outcome));
    }
    m_ready.notify_all();
}

void DeflatePipeline::work() {
    // The Worker is built on its own thread, so its zlib streams and input buffer belong to that
    // thread alone.
    Worker worker(m_options.level, m_options.skipIncompressible);
    while (const std::optional<std::size_t> index = nextJob()) {
        const Job& job = m_jobs[*index];
        finish(*index, worker.run(m_files[job.file], job));
    }
}
