#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/Result.h"
#include "platform/ZipEngine.h"

// Compresses the files of a pack on worker threads while the archive writer, on its own
// thread, takes the results back in file order. Files are cut into chunks that are deflated
// independently (each with the previous 32 KiB as dictionary) and end on a byte boundary, so
// the chunks of a file joined in order form one valid deflate stream. Only a bounded number of
// chunks is in flight, so memory stays small whatever the file sizes.
class DeflatePipeline {
public:
    struct Chunk {
        QByteArray data;        // deflate data (raw file data when storing)
        std::uint32_t crc = 0;  // CRC-32 of the chunk's file data
        qint64 inputSize = 0;
        bool last = false;  // the file's last chunk
    };

    // Level 0 passes file data through unchanged (for stored entries).
    DeflatePipeline(const QList<ZipEngine::PackFile>& files, const ZipEngine::PackOptions& options);
    ~DeflatePipeline();
    DeflatePipeline(const DeflatePipeline&) = delete;
    DeflatePipeline& operator=(const DeflatePipeline&) = delete;

    // Blocks until the next chunk in order is ready; it must belong to file `fileIndex`.
    // Fails when it could not be made (file gone, changed or unreadable).
    ResultOf<Chunk> take(int fileIndex);

    static constexpr qint64 kChunkSize = qint64(1) << 20;

private:
    struct Job {
        int file = 0;
        qint64 offset = 0;
        qint64 length = 0;
        bool last = false;
    };
    struct Outcome {
        Chunk chunk;
        QString error;
    };
    class Worker;

    void planJobs();
    void work();
    // The next job to start; none once all have started or the pipeline stops.
    std::optional<std::size_t> nextJob();
    void finish(std::size_t index, Outcome&& outcome);

    const QList<ZipEngine::PackFile>& m_files;
    const ZipEngine::PackOptions m_options;
    std::vector<Job> m_jobs;
    std::size_t m_window = 1;

    std::mutex m_mutex;
    std::condition_variable m_ready;  // a chunk was finished
    std::condition_variable m_room;   // a chunk was taken, or stop
    std::size_t m_next = 0;           // next job to start
    std::size_t m_taken = 0;          // next job to hand out
    bool m_stop = false;
    std::map<std::size_t, Outcome> m_finished;
    std::vector<std::thread> m_threads;
};
