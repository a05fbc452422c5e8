/*
 * Deletes folder trees through file descriptors so that no symbolic link is followed. Each folder
 * is opened with O_NOFOLLOW and O_DIRECTORY and its names are read. Every entry is then examined
 * with fstatat relative to that descriptor: folders are entered recursively up to kMaxDepth and
 * removed once empty, and everything else is unlinked. EmptyFolderWithoutLinks starts this walk at
 * a path, and RemoveFolderWithoutLinks also removes the path itself.
 */
#include "platform/FolderRemoval.h"

#include <QFile>

#include <cerrno>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A folder reached at this depth is not opened, so it stays, and with it every folder above it.
constexpr int kMaxDepth = 128;
// O_NOFOLLOW makes the open fail on a link and O_DIRECTORY on anything that is not a folder, so a
// link swapped in after fstatat is never entered.
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// A path without trailing separators: "dir/" would make open() follow a link at "dir".
QByteArray nativeWithoutTrailingSlash(const QString& path) {
    QByteArray native = QFile::encodeName(path);
    // A lone "/" is kept; "a//" becomes "a".
    while (native.size() > 1 && native.endsWith('/')) {
        native.chop(1);
    }
    return native;
}

std::vector<std::string> entryNames(DIR* dir) {
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") {
            names.push_back(name);
        }
    }
    return names;
}

// Empties the folder open at `folderFd` (taken over and closed); true when nothing stayed.
bool emptyAt(int folderFd, int depth) {
    // fdopendir takes over the descriptor and closedir closes it later; only when fdopendir fails
    // is it closed here.
    DIR* dir = ::fdopendir(folderFd);
    if (dir == nullptr) {
        ::close(folderFd);
        return false;
    }
    const int fd = ::dirfd(dir);
    bool everything = true;
    // Names are read first: removing entries while reading the same stream may skip some.
    for (const std::string& name : entryNames(dir)) {
        struct stat info {};
        // An entry that cannot be examined, for instance one already gone, counts as left behind.
        if (::fstatat(fd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
            everything = false;
            continue;
        }
        if (S_ISDIR(info.st_mode)) {
            const int sub = depth < kMaxDepth ? ::openat(fd, name.c_str(), kFolderFlags) : -1;
            const bool emptied = sub >= 0 && emptyAt(sub, depth + 1);
            // The && chain tries to remove the sub-folder only after it was emptied, and it keeps
            // a false from earlier entries.
            everything = emptied && ::unlinkat(fd, name.c_str(), AT_REMOVEDIR) == 0 && everything;
        } else if (::unlinkat(fd, name.c_str(), 0) != 0) {
            everything = false;
        }
    }
    ::closedir(dir);
    return everything;
}

}  // namespace

bool EmptyFolderWithoutLinks(const QString& folder) {
    if (folder.isEmpty()) {
        return false;
    }
    const int fd = ::open(nativeWithoutTrailingSlash(folder).constData(), kFolderFlags);
    // A failed open, whether for a link, a non-folder or a missing path, returns false without
    // deleting anything.
    return fd >= 0 && emptyAt(fd, 0);
}

bool RemoveFolderWithoutLinks(const QString& folder) {
    if (folder.isEmpty()) {
        return false;
    }
    const QByteArray native = nativeWithoutTrailingSlash(folder);
    struct stat info {};
    if (::lstat(native.constData(), &info) != 0) {
        // Nothing at the path counts as success; any other lstat error does not.
        return errno == ENOENT;
    }
    if (!S_ISDIR(info.st_mode)) {
        // A file or a link at the path is unlinked, so a link's target is untouched.
        return ::unlink(native.constData()) == 0;
    }
    EmptyFolderWithoutLinks(folder);
    // rmdir fails when emptying left anything behind, and that failure is the result.
    return ::rmdir(native.constData()) == 0;
}
