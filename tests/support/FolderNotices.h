#pragma once

#include <string>
#include <utility>

#include <sys/inotify.h>
#include <unistd.h>

// What the kernel tells of one file in a folder (inotify), from construction
// on: how often it was opened, and how often another file was renamed into
// its place, which is how a durable write replaces it.
class FolderNotices {
public:
    struct Counts {
        int opens = 0;
        int replacements = 0;
        bool operator==(const Counts&) const = default;
    };

    // The folder must exist.
    FolderNotices(const std::string& folder, std::string name)
        : name_(std::move(name)), notices_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        if (notices_ >= 0)
            watch_ = inotify_add_watch(notices_, folder.c_str(), IN_OPEN | IN_MOVED_TO);
    }
    ~FolderNotices()
    {
        if (notices_ >= 0)
            close(notices_);
    }
    FolderNotices(const FolderNotices&) = delete;
    FolderNotices& operator=(const FolderNotices&) = delete;

    bool Watching() const { return watch_ >= 0; }

    // The notices since the last call (or construction).
    Counts Take()
    {
        Counts counts;
        alignas(inotify_event) char buffer[4096];
        for (ssize_t got; notices_ >= 0 && (got = read(notices_, buffer, sizeof buffer)) > 0;)
            for (char* at = buffer; at < buffer + got;) {
                const auto* notice = reinterpret_cast<const inotify_event*>(at);
                if (notice->len && name_ == notice->name) {
                    counts.opens += notice->mask & IN_OPEN ? 1 : 0;
                    counts.replacements += notice->mask & IN_MOVED_TO ? 1 : 0;
                }
                at += sizeof(inotify_event) + notice->len;
            }
        return counts;
    }

private:
    std::string name_;
    int notices_ = -1;
    int watch_ = -1;
};
