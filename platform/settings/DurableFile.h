#pragma once

#include <optional>
#include <string>
#include <sys/types.h>

// Whole-file reads and crash-safe replacement for small files.
namespace settings {

enum class LockMode { Shared, Exclusive };

// Holds a lock on path + ".lock" (made when missing) for its lifetime; the
// lock is advisory and shared by every process that uses this class.
class FileLock {
public:
    FileLock(const std::string& path, LockMode mode);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    bool Held() const { return held_; }

private:
    int fd_;
    bool held_ = false;
};

struct Contents {
    bool exists;
    std::string text;
};

// Null when the file exists but cannot be read, or is no regular file (a
// FIFO would block the read for ever).
std::optional<Contents> ReadWhole(const std::string& path);
// The file a path leads to through symbolic links: a replacement goes there,
// and the link stays. The path itself when it is no link.
std::string ThroughLinks(const std::string& path);
// Makes a new, uniquely named hidden file beside target, created exclusively
// so that nothing placed there beforehand is followed or overwritten; it gets
// target's mode when target exists, else mode (less the umask). Answers its descriptor and
// fills made, or answers -1.
int CreateBeside(const std::string& target, std::string& made, mode_t mode);
// Whether the file system would refuse target's own name, or the whole
// path, as too long. The file CreateBeside makes has a short name of its
// own: only the rename onto target would tell, once everything is written.
bool NameTooLong(const std::string& target);
// Syncs the folder that holds path, so that a rename in it is durable.
bool SyncFolder(const std::string& path);
// Writes text to a new file beside the file path leads to, syncs it, renames
// it over that file and syncs the folder; false on any failure (a failure
// before the rename leaves the file as it was).
bool ReplaceDurably(const std::string& path, const std::string& text);
// Renames stem + extension aside as stem + ".damaged-<time>" + extension
// (never over an earlier one); answers the new name, or null when the rename
// failed.
std::optional<std::string> SetAside(const std::string& stem, const std::string& extension = "");

}  // namespace settings
