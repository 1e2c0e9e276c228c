#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// A typed store of named string and 32-bit values for one settings key (a
// path such as "Software\Orvex\Q9"), kept in one file of its own. Names
// compare without regard to ASCII case, as registry names do.
//
// The file lives in $Q9_CONFIG_DIR when that is set, else in
// $XDG_CONFIG_HOME (default ~/.config), in the folder named by the key path
// without its leading "Software" (Orvex/Q9/settings). The store keeps what
// it last read and reads the file again only when it changed on disk (another
// file in its place, or another size or time of change). Every write is
// durable when it returns and safe against other processes writing at the
// same time: under an exclusive lock it takes the file as it is on disk,
// applies the change, writes a new file beside it, syncs it and renames it
// over the old one (over the file a symbolic link there leads to, keeping the
// link and the file's mode); a write of the value already stored leaves the
// file alone. The writes of one step may go out together (BeginBatch). A
// file that cannot be read at all gives no values; the next write keeps it
// aside as "settings.damaged-<time>" and says so on standard error. A failed
// write is said there once, and so is a folder that cannot be made.
namespace settings {

enum class Type { String, Int32 };

struct Value {
    Type type;
    std::int32_t number;  // Int32
    std::string text;  // String
};

class Store {
public:
    // Null when the key path names no usable folder or the folder cannot be
    // made; the first such failure of the process is said on standard error.
    static std::unique_ptr<Store> Open(const std::string& keyPath);
    ~Store();

    std::optional<Value> Read(const std::string& name) const;
    // A write replaces the old value and its type. All three answer false
    // when the file could not be updated (the old file is then unchanged).
    bool WriteInt(const std::string& name, std::int32_t value);
    bool WriteString(const std::string& name, const std::string& value);
    bool Delete(const std::string& name);

    const std::string& Path() const { return path_; }

    // The writes of one step, made on this thread while its batch is open:
    // this thread reads them at once, and they reach the file together, in
    // one replacement (none when they change nothing), when its outermost
    // batch ends. The batch holds no lock meanwhile: the file is taken as it
    // is on disk then, so what other processes and threads wrote in between
    // stays. Writes answer true inside a batch; a failure at its end is said
    // as any failed write. A batch inside one of the same store is part of
    // it; BeginBatch answers false, and opens none, while another store's
    // batch is open on the thread. Every BeginBatch that answered true is
    // ended by one EndBatch on the same thread.
    bool BeginBatch();
    void EndBatch();

private:
    // What identifies the file's version on disk.
    struct Stamp {
        bool exists = false;
        unsigned long long device = 0, inode = 0, size = 0;
        long long seconds = 0, nanoseconds = 0;
        bool operator==(const Stamp&) const = default;
    };
    struct Cache;
    struct Pending;
    using Changes = std::vector<std::pair<std::string, std::optional<Value>>>;

    explicit Store(std::string path);
    bool Change(const std::string& name, const std::optional<Value>& value);
    bool Write(const Changes& changes);
    bool Apply(const Changes& changes);
    // The batch open on this thread, of whichever store.
    static Pending& ThisThread();
    static void ReportOnce(std::atomic<bool>& told, const std::string& text);

    static std::optional<Stamp> StampOf(const std::string& path);

    std::string path_;
    mutable std::mutex cacheLock_;
    mutable std::unique_ptr<Cache> cache_;
    mutable std::atomic<bool> toldUnreadable_ {false};
    std::atomic<bool> toldUnwritten_ {false};
};

}  // namespace settings
