/*
 * Serves a ZIP file to libzip through a function source. openArchiveForReading opens and checks
 * the file, wraps it in a BufferedFile and registers bufferedFileCallback, which forwards each
 * command to handle. Reads come from a read-ahead buffer filled with pread, so a seek only moves
 * m_position. The archive owns the source, the source owns the BufferedFile, and that owns the
 * descriptor.
 */
#include "platform/ArchiveReader.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Measured: larger buffers fall out of the CPU caches and lose more than they save.
constexpr zip_uint64_t kBufferSize = 128 * 1024;

// A read-only, seekable libzip source over an open file, served from a read-ahead buffer.
class BufferedFile {
public:
    // Takes ownership of fd, which the destructor closes; m_error collects the codes that
    // ZIP_SOURCE_ERROR reports later.
    BufferedFile(int fd, zip_uint64_t size, time_t modified)
        : m_fd(fd), m_size(size), m_modified(modified) {
        zip_error_init(&m_error);
    }
    ~BufferedFile() {
        ::close(m_fd);
        zip_error_fini(&m_error);
    }
    BufferedFile(const BufferedFile&) = delete;
    BufferedFile& operator=(const BufferedFile&) = delete;

    // OPEN only rewinds m_position and keeps the buffer. SEEK lets zip_source_seek_compute_offset
    // check the target against m_size before moving.
    zip_int64_t handle(void* data, zip_uint64_t length, zip_source_cmd_t command) {
        switch (command) {
            case ZIP_SOURCE_SUPPORTS:
                return ZIP_SOURCE_SUPPORTS_SEEKABLE;
            case ZIP_SOURCE_OPEN:
                m_position = 0;
                return 0;
            case ZIP_SOURCE_READ:
                return read(static_cast<char*>(data), length);
            case ZIP_SOURCE_CLOSE:
                return 0;
            case ZIP_SOURCE_STAT:
                return stat(data, length);
            case ZIP_SOURCE_SEEK: {
                const zip_int64_t position =
                    zip_source_seek_compute_offset(m_position, m_size, data, length, &m_error);
                if (position < 0) {
                    return -1;
                }
                m_position = zip_uint64_t(position);
                return 0;
            }
            case ZIP_SOURCE_TELL:
                return zip_int64_t(m_position);
            case ZIP_SOURCE_ERROR:
                return zip_error_to_data(&m_error, data, length);
            default:
                zip_error_set(&m_error, ZIP_ER_OPNOTSUPP, 0);
                return -1;
        }
    }

private:
    // Returns at most what the buffer holds from m_position, so a read can be short. With 131072
    // bytes buffered from 0, asking for 1000 at 131000 returns 72, and the next call refills from
    // 131072.
    zip_int64_t read(char* out, zip_uint64_t length) {
        if (m_position >= m_size) {
            return 0;
        }
        length = std::min(length, m_size - m_position);
        if (m_position < m_bufferStart || m_position >= m_bufferStart + m_buffer.size()) {
            if (!fill()) {
                return -1;
            }
        }
        const zip_uint64_t offset = m_position - m_bufferStart;
        const zip_uint64_t n = std::min(length, zip_uint64_t(m_buffer.size()) - offset);
        std::memcpy(out, m_buffer.data() + offset, n);
        m_position += n;
        return zip_int64_t(n);
    }

    // Reads min(kBufferSize, remaining) bytes at m_position, looping over short preads and
    // retrying on EINTR. A zero read before the buffer is full means the file shrank and is
    // reported as ZIP_ER_EOF; the emptied buffer forces a refill next time.
    bool fill() {
        m_buffer.resize(std::min(kBufferSize, m_size - m_position));
        m_bufferStart = m_position;
        zip_uint64_t done = 0;
        while (done < m_buffer.size()) {
            const ssize_t n = ::pread(m_fd, m_buffer.data() + done, m_buffer.size() - done,
                                      off_t(m_position + done));
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                m_buffer.clear();
                zip_error_set(&m_error, n == 0 ? ZIP_ER_EOF : ZIP_ER_READ, n == 0 ? 0 : errno);
                return false;
            }
            done += zip_uint64_t(n);
        }
        return true;
    }

    // Reports the size and modification time taken from fstat when the file was opened.
    zip_int64_t stat(void* data, zip_uint64_t length) {
        auto* st = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, length, &m_error);
        if (st == nullptr) {
            return -1;
        }
        zip_stat_init(st);
        st->valid = ZIP_STAT_SIZE | ZIP_STAT_MTIME;
        st->size = m_size;
        st->mtime = m_modified;
        return sizeof(*st);
    }

    const int m_fd;
    const zip_uint64_t m_size;
    const time_t m_modified;
    zip_uint64_t m_position = 0;
    zip_uint64_t m_bufferStart = 0;
    std::vector<char> m_buffer;
    zip_error_t m_error;
};

zip_int64_t bufferedFileCallback(void* userData, void* data, zip_uint64_t length,
                                 zip_source_cmd_t command) {
    auto* file = static_cast<BufferedFile*>(userData);
    // On ZIP_SOURCE_FREE the object is deleted, which closes the descriptor.
    if (command == ZIP_SOURCE_FREE) {
        const std::unique_ptr<BufferedFile> owned(file);
        return 0;
    }
    return file->handle(data, length, command);
}

QString describe(zip_error_t& error) {
    return QString::fromLocal8Bit(zip_error_strerror(&error));
}

}  // namespace

ArchivePtr openArchiveForReading(const QString& path, QString& error) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    // libzip takes an empty file for an empty archive; it is no archive at all.
    if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size == 0) {
        error = QStringLiteral("Not a ZIP archive: ") + path;
        if (fd >= 0) {
            ::close(fd);
        }
        return nullptr;
    }
    // Until the release below, each failure path deletes the BufferedFile through this unique_ptr,
    // which closes the descriptor.
    auto file = std::make_unique<BufferedFile>(fd, zip_uint64_t(info.st_size), info.st_mtime);
    zip_error_t zipError;
    zip_error_init(&zipError);
    zip_source_t* source = zip_source_function_create(bufferedFileCallback, file.get(), &zipError);
    if (source == nullptr) {
        error = describe(zipError);
        zip_error_fini(&zipError);
        return nullptr;
    }
    file.release();  // owned by `source`, freed through ZIP_SOURCE_FREE
    // ZIP_CHECKCONS asks libzip for consistency checks while opening; ZIP_RDONLY forbids changes.
    ArchivePtr archive(zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &zipError));
    if (!archive) {
        error = describe(zipError);
        // A failed open leaves the source with the caller. Freeing it sends ZIP_SOURCE_FREE, which
        // deletes the BufferedFile.
        zip_source_free(source);
    }
    zip_error_fini(&zipError);
    return archive;
}
