#pragma once

#include <optional>
#include <string>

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

// Null when the file exists but cannot be read.
std::optional<Contents> ReadWhole(const std::string& path);
// Writes text to a temporary file beside path, syncs it, renames it over
// path and syncs the folder; false on any failure (a failure before the
// rename leaves path as it was).
bool ReplaceDurably(const std::string& path, const std::string& text);
// Renames path aside as path + ".damaged-<time>" (never over an earlier
// one); answers the new name, or null when the rename failed.
std::optional<std::string> SetAside(const std::string& path);

}  // namespace settings
