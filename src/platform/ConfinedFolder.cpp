/*
 * Implements the confined writer with POSIX calls relative to open folder handles: every path is
 * walked from the root handle one name at a time, and no link below the root is entered.
 * openFolder keeps the folder it reached last open in m_cached, and beginFile uses that handle as
 * m_fileFolder, so the temporary file, its rename and its removal all happen in the same folder.
 * The calls run in the order beginFile, then write, then commitFile or abandonFile, and beginFile
 * first drops any unfinished file. Failures are kept as text in m_error together with the system's
 * errno message.
 */
#include "platform/ConfinedFolder.h"

#include <QDir>
#include <QFile>

#include <atomic>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// O_DIRECTORY makes an entry that is not a folder fail, and O_NOFOLLOW makes a link at the last
// name fail, which enterOrCreate uses to find entries that are in the way.
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// True when `name` inside `folder` is a symbolic link (not followed).
bool isLink(int folder, const QByteArray& name) {
    struct stat info {};
    return ::fstatat(folder, name.constData(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
           S_ISLNK(info.st_mode);
}

// Retries when a signal interrupts the call and continues after a partial write; a result of 0 or
// any other error gives false with errno left for fail.
bool writeAll(int fd, const char* data, qint64 length) {
    while (length > 0) {
        const ssize_t n = ::write(fd, data, static_cast<size_t>(length));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        data += n;
        length -= n;
    }
    return true;
}

}  // namespace

// The root path itself is opened following links, unlike the names below it; if the open fails,
// m_root stays -1, so isOpen is false and every operation refuses.
ConfinedFolder::ConfinedFolder(const QString& root) : m_rootPath(root) {
    QDir().mkpath(root);
    m_root = ::open(QFile::encodeName(root).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_root < 0) {
        fail(QStringLiteral("Cannot open folder"), root);
    }
}

ConfinedFolder::~ConfinedFolder() {
    // abandonFile removes the temporary name relative to m_fileFolder, which can be the cached
    // handle, so it must run before closeCached closes that handle.
    abandonFile();
    closeCached();
    if (m_root >= 0) {
        ::close(m_root);
    }
}

bool ConfinedFolder::fail(const QString& what, const QString& path) {
    // errno must still hold the failed call's code here; for example: "Cannot write /out/a/b.txt:
    // No space left on device". Returning false lets callers write `ok || fail(...)`.
    m_error = what + QStringLiteral(" ") + path + QStringLiteral(": ") +
              QString::fromLocal8Bit(std::strerror(errno));
    return false;
}

void ConfinedFolder::closeCached() {
    // The root handle is closed only by the destructor.
    if (m_cached >= 0 && m_cached != m_root) {
        ::close(m_cached);
    }
    m_cached = -1;
    m_cachedPath.clear();
}

// Opens the subfolder `name` of `parent`, creating it when missing and replacing a link.
int ConfinedFolder::enterOrCreate(int parent, const QByteArray& name) {
    // An existing folder opens at once. A link is unlinked, never followed, and a folder is made
    // in its place; a link shows up as ELOOP, or as ENOTDIR when it points at a non-folder. A
    // missing name is created, and EEXIST accepts a folder made in the meantime. A plain file of
    // that name, or any other error, gives -1.
    int fd = ::openat(parent, name.constData(), kFolderFlags);
    if (fd >= 0) {
        return fd;
    }
    if (errno == ELOOP || (errno == ENOTDIR && isLink(parent, name))) {
        if (::unlinkat(parent, name.constData(), 0) != 0) {
            return -1;
        }
    } else if (errno != ENOENT) {
        return -1;
    }
    if (::mkdirat(parent, name.constData(), 0777) != 0 && errno != EEXIST) {
        return -1;
    }
    return ::openat(parent, name.constData(), kFolderFlags);
}

// A handle on the folder made of the first `count` parts, owned by the cache.
int ConfinedFolder::openFolder(const QStringList& parts, qsizetype count) {
    // For parts {a,b,c} with count 2, the path is "a/b": a is opened from the root, then b from a,
    // then a is closed, and b is cached under "a/b". Asking for the same path again returns the
    // cached handle without any system call.
    const QString path = parts.mid(0, count).join(QLatin1Char('/'));
    if (count == 0) {
        return m_root;
    }
    if (m_cached >= 0 && path == m_cachedPath) {
        return m_cached;
    }
    closeCached();
    int current = m_root;
    for (qsizetype i = 0; i < count; ++i) {
        const int next = enterOrCreate(current, QFile::encodeName(parts[i]));
        // Intermediate handles are closed as soon as the next one is open; the root handle is
        // never closed here.
        if (current != m_root) {
            ::close(current);
        }
        if (next < 0) {
            fail(QStringLiteral("Cannot create folder"),
                 m_rootPath + QLatin1Char('/') + parts.mid(0, i + 1).join(QLatin1Char('/')));
            return -1;
        }
        current = next;
    }
    m_cached = current;
    m_cachedPath = path;
    return current;
}

bool ConfinedFolder::makeFolder(const QStringList& parts) {
    return isOpen() && openFolder(parts, parts.size()) >= 0;
}

bool ConfinedFolder::beginFile(const QStringList& parts) {
    abandonFile();
    if (!isOpen() || parts.isEmpty()) {
        return false;
    }
    // The file's folder is made of every part except the last; a single part puts the file
    // straight into the root handle.
    m_fileFolder = openFolder(parts, parts.size() - 1);
    if (m_fileFolder < 0) {
        return false;
    }
    m_finalName = QFile::encodeName(parts.last());
    m_filePath = m_rootPath + QLatin1Char('/') + parts.join(QLatin1Char('/'));
    // The process id plus a counter shared by all instances makes the name; O_EXCL refuses a name
    // that already exists, so a clash (EEXIST) tries the next counter value, up to 100 times, and
    // any other error stops the loop at once.
    static std::atomic<quint64> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        m_tempName = ".unpacking-" + QByteArray::number(::getpid()) + '-' +
                     QByteArray::number(counter++) + ".tmp";
        m_file = ::openat(m_fileFolder, m_tempName.constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (m_file >= 0 || errno != EEXIST) {
            break;
        }
    }
    return m_file >= 0 || fail(QStringLiteral("Cannot create file"), m_filePath);
}

bool ConfinedFolder::write(const char* data, qint64 length) {
    // Without a begun file this returns false and leaves m_error unchanged.
    return m_file >= 0 &&
           (writeAll(m_file, data, length) || fail(QStringLiteral("Cannot write"), m_filePath));
}

bool ConfinedFolder::commitFile() {
    if (m_file < 0) {
        return false;
    }
    // The descriptor is invalid after close whatever the result, so m_file is reset before the
    // rename; after a failed close or rename the temporary name is removed, so no partial file
    // remains.
    const bool closed = ::close(m_file) == 0;
    m_file = -1;
    // rename replaces a file or a link at the final name; the link itself, never its target.
    if (!closed || ::renameat(m_fileFolder, m_tempName.constData(), m_fileFolder,
                              m_finalName.constData()) != 0) {
        fail(QStringLiteral("Cannot write"), m_filePath);
        ::unlinkat(m_fileFolder, m_tempName.constData(), 0);
        return false;
    }
    return true;
}

void ConfinedFolder::abandonFile() {
    // Does nothing when no file is open, so beginFile and the destructor can call it without
    // checking.
    if (m_file < 0) {
        return;
    }
    ::close(m_file);
    m_file = -1;
    ::unlinkat(m_fileFolder, m_tempName.constData(), 0);
}
