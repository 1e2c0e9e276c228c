/*
 * Reads and replaces small files with POSIX calls. ReplaceDurably resolves links with
 * ThroughLinks, makes a hidden sibling with CreateBeside, then writes and fsyncs it. It renames
 * that sibling over the target and syncs the folder. FileLock serialises processes through flock
 * on a separate ".lock" file, and SetAside renames a file out of the way under a fresh name.
 */
#include "DurableFile.h"

#include <cerrno>
#include <climits>
#include <ctime>
#include <fcntl.h>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace settings {

namespace {

std::string FolderOf(const std::string& path)
{
    // "a/b" gives "a", "/x" gives "/", and a bare "x" gives "." so that open and pathconf get a
    // usable name.
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

bool WriteAll(int fd, const std::string& text)
{
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        // A zero-byte write counts as failure so the loop cannot spin; partial writes continue
        // from done.
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

bool SyncFolder(const std::string& path)
{
    const int fd = open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = fsync(fd) == 0;
    close(fd);
    return synced;
}

std::string ThroughLinks(const std::string& path)
{
    std::string target = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat info;
        // A missing name ends the walk. A link to a file not yet made answers that file's path, so
        // the replacement creates it and the link stays.
        if (lstat(target.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return target;
        std::string link(PATH_MAX, '\0');
        const ssize_t n = readlink(target.c_str(), link.data(), link.size());
        if (n <= 0)
            return target;
        link.resize(static_cast<std::size_t>(n));
        // A relative link is read from the link's own folder: a link "a" holding "b" leads to
        // "./b".
        target = link[0] == '/' ? link : FolderOf(target) + "/" + link;
    }
    return target;
}

bool NameTooLong(const std::string& target)
{
    const std::size_t slash = target.rfind('/');
    const std::size_t leaf = target.size() - (slash == std::string::npos ? 0 : slash + 1);
    const long longest = pathconf(FolderOf(target).c_str(), _PC_NAME_MAX);
    // PATH_MAX counts the closing NUL, so a path of PATH_MAX bytes is already too long; pathconf
    // answering -1 leaves only that check.
    return target.size() >= PATH_MAX || (longest > 0 && leaf > static_cast<std::size_t>(longest));
}

int CreateBeside(const std::string& target, std::string& made, mode_t mode)
{
    // Short whatever the target's name: a name the file system just takes
    // must not be refused for the new file's name being longer.
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    const std::size_t slash = target.rfind('/');
    const std::string prefix = (slash == std::string::npos ? std::string() : target.substr(0, slash + 1)) + ".q9-";
    std::random_device random;
    struct stat old;
    const bool replaces = stat(target.c_str(), &old) == 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        made = prefix;
        for (int letter = 0; letter < 8; ++letter)
            made += kLetters[random() % (sizeof kLetters - 1)];
        // O_EXCL with O_NOFOLLOW refuses any name already there, a link included.
        const int fd = open(made.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0) {
            // The old file's mode, whatever the umask took from it.
            if (replaces)
                fchmod(fd, old.st_mode & 07777);
            return fd;
        }
        // Only a name clash earns another try; any other error would repeat, and 100 clashes in a
        // row give -1.
        if (errno != EEXIST)
            return -1;
    }
    return -1;
}

FileLock::FileLock(const std::string& path, LockMode mode)
    : fd_(open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600))
{
    if (fd_ < 0)
        return;
    int result;
    // Waits until the lock is granted, retrying after a signal; the lock goes with the descriptor,
    // so the destructor's close releases it.
    do
        result = flock(fd_, mode == LockMode::Exclusive ? LOCK_EX : LOCK_SH);
    while (result < 0 && errno == EINTR);
    held_ = result == 0;
}

FileLock::~FileLock()
{
    if (fd_ >= 0)
        close(fd_);
}

std::optional<Contents> ReadWhole(const std::string& path)
{
    // O_NONBLOCK keeps the open from waiting on a FIFO; fstat then refuses anything but a regular
    // file.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? std::optional<Contents>(Contents {false, {}}) : std::nullopt;
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return std::nullopt;
    }
    Contents contents {true, {}};
    char block[4096];
    for (;;) {
        const ssize_t n = read(fd, block, sizeof block);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            close(fd);
            return std::nullopt;
        }
        if (n == 0)
            break;
        contents.text.append(block, static_cast<std::size_t>(n));
    }
    close(fd);
    return contents;
}

bool ReplaceDurably(const std::string& path, const std::string& text)
{
    const std::string target = ThroughLinks(path);
    std::string temporary;
    const int fd = CreateBeside(target, temporary, 0600);
    if (fd < 0)
        return false;
    // The data is on disk before the rename, so the target's name never points at unwritten
    // contents.
    const bool written = WriteAll(fd, text) && fsync(fd) == 0;
    if (close(fd) != 0 || !written || rename(temporary.c_str(), target.c_str()) != 0) {
        unlink(temporary.c_str());
        return false;
    }
    // False here means the file is already replaced, but the rename may not survive a crash.
    return SyncFolder(target);
}

std::optional<std::string> SetAside(const std::string& stem, const std::string& extension)
{
    const std::string path = stem + extension;
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::string aside = stem + ".damaged-" + stamp + extension;
    struct stat existing;
    // lstat, so even a dangling link holds a name; a second set-aside in the same second becomes
    // stem.damaged-<stamp>-2, then -3.
    for (int n = 2; lstat(aside.c_str(), &existing) == 0; ++n)
        aside = stem + ".damaged-" + stamp + "-" + std::to_string(n) + extension;
    if (rename(path.c_str(), aside.c_str()) != 0)
        return std::nullopt;
    SyncFolder(path);
    return aside;
}

}  // namespace settings
