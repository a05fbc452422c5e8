/*
 * Turns a folder or a list of files into a ZIP archive on disk. pack checks the folder, listFiles
 * collects and sorts its regular files, and writeArchive opens the target, starts a
 * DeflatePipeline over the files and registers one EntrySource per file through addEntry. Nothing
 * is read or written until zip_close, which pulls each entry's data through entryCallback and
 * EntrySource::read. The sources share one PackContext, so the first failure any of them reports
 * can replace libzip's generic error text.
 */
#include "platform/ZipEngine.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <memory>

#include <sys/stat.h>
#include <zip.h>
#include <zlib.h>

#include "platform/ArchiveReader.h"
#include "platform/DeflatePipeline.h"

// Packing. libzip writes the archive; the data of each entry comes from a source of ours that
// hands over data already deflated by DeflatePipeline's workers. Because the source reports
// deflate as its method, libzip copies the data straight into the archive, taking the CRC-32
// from the source's final stat once all data has been read.

using ZipEngine::PackFile;

namespace {

// Deflate's general purpose bits 1 and 2 name the speed setting, as Info-ZIP writes them.
constexpr zip_uint16_t kSpeedBitsMask = 0x0006;

// Levels 8 and 9 give the maximum bits, 1 and 2 the fast bits, and every other level gives 0;
// level 5, for example, yields 0.
zip_uint16_t speedBits(int level) {
    if (level >= 8) {
        return 0x0002;  // maximum
    }
    if (level >= 1 && level <= 2) {
        return 0x0004;  // fast
    }
    return 0;  // normal (and stored)
}

// An out-of-range level falls back to 3, so -1 and 12 both become 3, while 0 is kept and means
// store.
int effectiveLevel(int level) {
    return level >= 0 && level <= 9 ? level : 3;
}

// What the entries of one archive share while it is written.
struct PackContext {
    // Borrowed from writeArchive, where the pipeline lives on the stack until zip_close has read
    // every entry.
    DeflatePipeline* pipeline = nullptr;
    int level = 3;
    QString error;  // first failure reported by a source, in words
};

// The libzip source of one entry: streams the entry's chunks out of the pipeline.
class EntrySource {
public:
    // Keeps references to the context and the file. Both must outlive the source, which libzip
    // frees only when the archive is closed or the source is freed.
    EntrySource(PackContext& context, const PackFile& file, int index)
        : m_context(context), m_file(file), m_index(index) {
        zip_error_init(&m_error);
    }
    ~EntrySource() { zip_error_fini(&m_error); }
    EntrySource(const EntrySource&) = delete;
    EntrySource& operator=(const EntrySource&) = delete;

    // Empty files are stored even at a deflate level, and nextChunk never asks the pipeline for
    // their data.
    bool stored() const { return m_context.level == 0 || m_file.size == 0; }

    // The supports bitmap leaves out seeking and rewinding, so libzip must read each entry once,
    // front to back. CLOSE keeps all state, which lets open() refuse a second pass.
    zip_int64_t handle(void* data, zip_uint64_t length, zip_source_cmd_t command) {
        switch (command) {
            case ZIP_SOURCE_SUPPORTS:
                return zip_source_make_command_bitmap(
                    ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                    ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, ZIP_SOURCE_GET_FILE_ATTRIBUTES, -1);
            case ZIP_SOURCE_OPEN:
                return open();
            case ZIP_SOURCE_READ:
                return read(static_cast<char*>(data), length);
            case ZIP_SOURCE_CLOSE:
                return 0;
            case ZIP_SOURCE_STAT:
                return stat(data, length);
            case ZIP_SOURCE_GET_FILE_ATTRIBUTES:
                return attributes(data, length);
            case ZIP_SOURCE_ERROR:
                return zip_error_to_data(&m_error, data, length);
            default:
                zip_error_set(&m_error, ZIP_ER_OPNOTSUPP, 0);
                return -1;
        }
    }

private:
    zip_int64_t open() {
        // The chunks are handed out once; a second pass cannot be served.
        if (m_opened) {
            return fail(QStringLiteral("Entry read twice: ") + m_file.name, ZIP_ER_INTERNAL);
        }
        m_opened = true;
        return 0;
    }

    // Fills up to `length` bytes across chunk boundaries and returns 0 once finished. With one
    // last chunk of 100 bytes and a length of 64, the first call copies 64, the second copies 36
    // and finishes, and the third returns 0.
    zip_int64_t read(char* out, zip_uint64_t length) {
        zip_uint64_t copied = 0;
        while (copied < length && !m_finished) {
            // The current chunk is used up; this includes the first call, when the chunk is empty
            // and the position is 0. After `continue`, a last chunk that is empty has already set
            // m_finished.
            if (m_position == m_chunk.data.size()) {
                if (!nextChunk()) {
                    return -1;
                }
                continue;
            }
            const auto n = std::min<zip_uint64_t>(length - copied,
                                                  zip_uint64_t(m_chunk.data.size() - m_position));
            std::copy_n(m_chunk.data.constData() + m_position, n, out + copied);
            m_position += static_cast<qsizetype>(n);
            copied += n;
            if (m_position == m_chunk.data.size() && m_chunk.last) {
                finish();
            }
        }
        return static_cast<zip_int64_t>(copied);
    }

    // The entry ends without asking the pipeline when the file is empty or its last chunk was
    // already taken.
    bool nextChunk() {
        if (m_file.size == 0 || (m_started && m_chunk.last)) {
            finish();
            return true;
        }
        // Chunks of entry `m_index` come in order. A pipeline failure becomes ZIP_ER_READ, and its
        // message is kept in the shared context.
        ResultOf<DeflatePipeline::Chunk> taken = m_context.pipeline->take(m_index);
        if (!taken) {
            fail(taken.message(), ZIP_ER_READ);
            return false;
        }
        m_chunk = std::move(taken).value();
        m_started = true;
        // Each chunk's CRC covers only its own uncompressed input. Combining it with the running
        // value, which starts at 0 (the CRC of no data), gives the CRC of everything up to here,
        // provided the chunks arrive in order.
        m_crc = static_cast<std::uint32_t>(crc32_combine(m_crc, m_chunk.crc, m_chunk.inputSize));
        m_position = 0;
        if (m_chunk.last && m_chunk.data.isEmpty()) {
            finish();
        }
        return true;
    }

    // Every source lives until the archive is closed: let go of the data at once.
    void finish() {
        m_finished = true;
        m_chunk = {};
        m_position = 0;
    }

    zip_int64_t stat(void* data, zip_uint64_t length) {
        auto* st = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, length, &m_error);
        if (st == nullptr) {
            return -1;
        }
        zip_stat_init(st);
        st->valid = ZIP_STAT_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_MTIME;
        // The uncompressed size is the one from the listing. The compressed size is never
        // reported.
        st->size = static_cast<zip_uint64_t>(m_file.size);
        st->mtime = static_cast<time_t>(m_file.modified);
        st->comp_method = stored() ? ZIP_CM_STORE : ZIP_CM_DEFLATE;
        // libzip asks again after reading everything; only then is the CRC known.
        if (m_finished && !stored()) {
            st->valid |= ZIP_STAT_CRC;
            st->crc = m_crc;
        }
        return sizeof(*st);
    }

    // Marks the entry as a Unix regular file. Mode 0644 gives (0100000 | 0644) << 16, which is
    // 0x81A40000.
    zip_int64_t attributes(void* data, zip_uint64_t length) {
        auto* attr = ZIP_SOURCE_GET_ARGS(zip_file_attributes_t, data, length, &m_error);
        if (attr == nullptr) {
            return -1;
        }
        attr->valid |= ZIP_FILE_ATTRIBUTES_HOST_SYSTEM |
                       ZIP_FILE_ATTRIBUTES_EXTERNAL_FILE_ATTRIBUTES |
                       ZIP_FILE_ATTRIBUTES_GENERAL_PURPOSE_BIT_FLAGS;
        attr->host_system = ZIP_OPSYS_UNIX;
        attr->external_file_attributes = (S_IFREG | (m_file.mode & 07777)) << 16;
        attr->general_purpose_bit_flags = stored() ? 0 : speedBits(m_context.level);
        // The mask limits libzip's use of the flags to the two speed bits.
        attr->general_purpose_bit_mask = kSpeedBitsMask;
        return sizeof(*attr);
    }

    // Only the first message of the whole archive is kept. The code goes into this source's own
    // error, which libzip reads through ZIP_SOURCE_ERROR.
    zip_int64_t fail(const QString& message, int code) {
        if (m_context.error.isEmpty()) {
            m_context.error = message;
        }
        zip_error_set(&m_error, code, 0);
        return -1;
    }

    PackContext& m_context;
    const PackFile& m_file;
    const int m_index;
    zip_error_t m_error;
    DeflatePipeline::Chunk m_chunk;
    qsizetype m_position = 0;
    std::uint32_t m_crc = 0;
    bool m_opened = false;
    bool m_started = false;
    bool m_finished = false;
};

// Each command goes to its own source. FREE destroys the source, and the pointer is not used after
// that.
zip_int64_t entryCallback(void* userData, void* data, zip_uint64_t length,
                          zip_source_cmd_t command) {
    auto* source = static_cast<EntrySource*>(userData);
    if (command == ZIP_SOURCE_FREE) {
        const std::unique_ptr<EntrySource> owned(source);
        return 0;
    }
    return source->handle(data, length, command);
}

// Turns the error code that zip_open fills in into text.
QString zipOpenError(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const QString text = QString::fromLocal8Bit(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

// Adds one entry whose data comes from the pipeline.
Result addEntry(zip_t* archive, PackContext& context, const PackFile& file, int index) {
    // The unique_ptr deletes the source if zip_source_function fails. Once ownership has passed to
    // `zs`, a failed zip_file_add has to free `zs` itself, and that frees the source through the
    // callback.
    auto source = std::make_unique<EntrySource>(context, file, index);
    const bool stored = source->stored();
    zip_source_t* zs = zip_source_function(archive, entryCallback, source.get());
    if (zs == nullptr) {
        return Result::failure(QString::fromLocal8Bit(zip_strerror(archive)));
    }
    source.release();  // owned by `zs` now, freed through ZIP_SOURCE_FREE
    const zip_int64_t entry =
        zip_file_add(archive, file.name.toUtf8().constData(), zs, ZIP_FL_ENC_UTF_8);
    if (entry < 0) {
        const QString error = QString::fromLocal8Bit(zip_strerror(archive));
        zip_source_free(zs);
        return Result::failure(error);
    }
    // The method is set to store explicitly, so that it matches what the source's stat reports for
    // level 0 and for empty files.
    if (stored && zip_set_file_compression(archive, zip_uint64_t(entry), ZIP_CM_STORE, 0) != 0) {
        return Result::failure(QString::fromLocal8Bit(zip_strerror(archive)));
    }
    return Result::success();
}

}  // namespace

namespace ZipEngine {

// Symbolic links are skipped both by the iterator flag and by lstat. Size, time and mode all come
// from the same lstat call.
QList<PackFile> listFiles(const QString& folder) {
    QList<PackFile> files;
    const QDir root(QFileInfo(folder).absoluteFilePath());
    QDirIterator it(root.path(), QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat info {};
        if (::lstat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode)) {
            continue;  // links, pipes and devices are not project files
        }
        files.append({path, root.relativeFilePath(path), qint64(info.st_size),
                      qint64(info.st_mtime), unsigned(info.st_mode & 07777)});
    }
    // Sorting by name puts the entries of a folder in the same order on every run.
    std::sort(files.begin(), files.end(),
              [](const PackFile& a, const PackFile& b) { return a.name < b.name; });
    return files;
}

// The loop only registers entries. The data is read and written inside zip_close, which is why
// context.error is consulted after it.
Result writeArchive(const QList<PackFile>& files, const QString& target,
                    const PackOptions& options) {
    if (files.isEmpty()) {
        return Result::failure(QStringLiteral("There is nothing to pack"));
    }
    int code = 0;
    ArchivePtr archive(
        zip_open(QFile::encodeName(target).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code));
    if (!archive) {
        return Result::failure(QStringLiteral("Cannot create ") + target + QStringLiteral(": ") +
                               zipOpenError(code));
    }
    PackOptions effective = options;
    // The pipeline and the sources get the same corrected level, so the method and flags a source
    // reports match the data the pipeline produces.
    effective.level = effectiveLevel(options.level);
    DeflatePipeline pipeline(files, effective);
    PackContext context{&pipeline, effective.level, {}};
    for (int i = 0; i < files.size(); ++i) {
        // The index `i` links each entry to the same position in the pipeline's file list.
        if (Result added = addEntry(archive.get(), context, files[i], i); !added) {
            return added;
        }
    }
    // On failure libzip removes its temporary file and leaves `target` as it was.
    if (zip_close(archive.get()) != 0) {
        return Result::failure(context.error.isEmpty()
                                   ? QString::fromLocal8Bit(zip_strerror(archive.get()))
                                   : context.error);
    }
    // Prevents ArchivePtr from freeing the handle a second time.
    archive.release();  // zip_close freed it
    return Result::success();
}

// An existing folder that holds no regular files still fails, through writeArchive's empty-list
// check.
Result pack(const QString& folder, const QString& target, int level) {
    if (!QDir(folder).exists()) {
        return Result::failure(QStringLiteral("No folder ") + folder);
    }
    PackOptions options;
    options.level = level;
    return writeArchive(listFiles(folder), target, options);
}

}  // namespace ZipEngine
