#include "SettingsStore.h"

#include "DurableFile.h"
#include "SettingsFormat.h"
#include "SettingsLocation.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <map>

#include <sys/stat.h>

namespace settings {

namespace {

enum class Found { Values, Damaged, Unreadable };

struct Loaded {
    Found found;
    Document document;
};

Loaded Load(const std::string& path)
{
    const std::optional<Contents> contents = ReadWhole(path);
    if (!contents)
        return {Found::Unreadable, {}};
    if (!contents->exists || contents->text.empty())
        return {Found::Values, {}};
    std::optional<Document> document = Parse(contents->text);
    if (!document)
        return {Found::Damaged, {}};
    return {Found::Values, std::move(*document)};
}

// Under the exclusive lock, before a change: keeps a file that cannot be read
// at all aside so that nothing in it is lost, and goes on from no values.
Loaded LoadForChange(const std::string& path)
{
    Loaded loaded = Load(path);
    if (loaded.found != Found::Damaged)
        return loaded;
    const std::optional<std::string> aside = SetAside(path);
    if (!aside)
        return {Found::Unreadable, {}};
    std::fprintf(stderr, "Q9: the settings file %s was damaged; it is kept as %s and the defaults are used.\n",
        path.c_str(), aside->c_str());
    return {Found::Values, {}};
}

// Equal as stored: the same type and the same value of that type.
bool Same(const Value& a, const Value& b)
{
    return a.type == b.type && (a.type == Type::Int32 ? a.number == b.number : a.text == b.text);
}

}  // namespace

// Once per store, so that a file read at every start-up does not fill the
// log.
void Store::ReportOnce(std::atomic<bool>& told, const std::string& text)
{
    if (!told.exchange(true))
        std::fprintf(stderr, "Q9: %s\n", text.c_str());
}

// The document last read or written, with the version of the file it came
// from.
struct Store::Cache {
    Stamp stamp;
    Document document;
};

// The changes of the batch open on this thread, in the order made.
struct Store::Pending {
    Store* store = nullptr;
    int depth = 0;
    Changes changes;
};

Store::Pending& Store::ThisThread()
{
    thread_local Pending pending;
    return pending;
}

Store::Store(std::string path) : path_(std::move(path)) { }

Store::~Store() = default;

std::optional<Store::Stamp> Store::StampOf(const std::string& path)
{
    struct stat status { };
    if (stat(path.c_str(), &status) != 0)
        return errno == ENOENT ? std::optional<Stamp>(Stamp {}) : std::nullopt;
    return Stamp {true, status.st_dev, status.st_ino, static_cast<unsigned long long>(status.st_size),
        status.st_mtim.tv_sec, status.st_mtim.tv_nsec};
}

std::unique_ptr<Store> Store::Open(const std::string& keyPath)
{
    // Once per process: every start-up of a plug-in opens its key again.
    static std::atomic<bool> toldNoFolder {false};
    const std::optional<std::string> folder = FolderOf(keyPath);
    if (!folder) {
        ReportOnce(toldNoFolder, "no folder for the settings is known (HOME is not set); no setting is kept.");
        return nullptr;
    }
    std::error_code error;
    std::filesystem::create_directories(*folder, error);
    if (error || !std::filesystem::is_directory(*folder, error)) {
        const std::string why = error ? error.message() : "not a folder";
        ReportOnce(
            toldNoFolder, "the settings folder " + *folder + " cannot be made (" + why + "); no setting is kept.");
        return nullptr;
    }
    return std::unique_ptr<Store>(new Store(*folder + "/settings"));
}

std::optional<Value> Store::Read(const std::string& name) const
{
    if (const Pending& pending = ThisThread(); pending.store == this)
        for (auto change = pending.changes.rbegin(); change != pending.changes.rend(); ++change)
            if (!CaseLess()(change->first, name) && !CaseLess()(name, change->first))
                return change->second;
    std::lock_guard guard(cacheLock_);
    const std::optional<Stamp> now = StampOf(path_);
    if (!cache_ || !now || !(cache_->stamp == *now)) {
        Loaded loaded;
        std::optional<Stamp> stamp;
        {
            FileLock lock(path_, LockMode::Shared);
            stamp = StampOf(path_);
            loaded = Load(path_);
        }
        // A read never moves the file: the next change keeps it aside.
        if (loaded.found == Found::Damaged)
            ReportOnce(toldUnreadable_, "the settings file " + path_ + " cannot be read; the defaults are used.");
        // A file changed in place (by hand) within one step of the clock that
        // stamps it may keep its size and time: one that fresh is read again.
        const bool fresh = stamp && std::time(nullptr) - stamp->seconds < 2;
        if (loaded.found != Found::Values || !stamp || fresh) {
            cache_.reset();
            const auto found = loaded.document.values.find(name);
            return found == loaded.document.values.end() ? std::nullopt : std::optional<Value>(found->second);
        }
        cache_ = std::make_unique<Cache>(Cache {*stamp, std::move(loaded.document)});
    }
    const auto found = cache_->document.values.find(name);
    if (found == cache_->document.values.end())
        return std::nullopt;
    return found->second;
}

bool Store::WriteInt(const std::string& name, std::int32_t value)
{
    return Change(name, Value {Type::Int32, value, {}});
}

bool Store::WriteString(const std::string& name, const std::string& value)
{
    return Change(name, Value {Type::String, 0, value});
}

bool Store::Delete(const std::string& name)
{
    return Change(name, std::nullopt);
}

bool Store::Change(const std::string& name, const std::optional<Value>& value)
{
    Pending& pending = ThisThread();
    if (pending.store == this) {
        pending.changes.emplace_back(name, value);
        return true;
    }
    return Write({{name, value}});
}

bool Store::Write(const Changes& changes)
{
    if (Apply(changes))
        return true;
    ReportOnce(toldUnwritten_, "the settings file " + path_ + " could not be written; a changed setting is not kept.");
    return false;
}

bool Store::Apply(const Changes& changes)
{
    std::lock_guard guard(cacheLock_);
    FileLock lock(path_, LockMode::Exclusive);
    if (!lock.Held())
        return false;
    const std::optional<Stamp> stamp = StampOf(path_);
    Loaded loaded;
    if (cache_ && stamp && cache_->stamp == *stamp) {
        loaded = {Found::Values, cache_->document};
    } else {
        cache_.reset();
        loaded = LoadForChange(path_);
    }
    if (loaded.found != Found::Values)
        return false;
    Values& values = loaded.document.values;
    // What each name held before the first of its changes: the file is
    // replaced only when one of them ends up other than it was.
    std::map<std::string, std::optional<Value>, CaseLess> before;
    for (const auto& [name, value] : changes) {
        const auto old = values.find(name);
        before.try_emplace(name, old == values.end() ? std::nullopt : std::optional<Value>(old->second));
        if (old != values.end())
            values.erase(old);
        if (value)
            values.emplace(name, *value);
    }
    const auto changed = [&](const auto& entry) {
        const auto now = values.find(entry.first);
        return now == values.end() ? entry.second.has_value() : !entry.second || !Same(*entry.second, now->second);
    };
    if (std::none_of(before.begin(), before.end(), changed))
        return true;
    const std::string text = Serialise(loaded.document);
    if (!ReplaceDurably(path_, text))
        return false;
    if (const std::optional<Stamp> written = StampOf(path_))
        cache_ = std::make_unique<Cache>(Cache {*written, std::move(loaded.document)});
    return true;
}

bool Store::BeginBatch()
{
    Pending& pending = ThisThread();
    if (pending.store && pending.store != this)
        return false;
    pending.store = this;
    ++pending.depth;
    return true;
}

void Store::EndBatch()
{
    Pending& pending = ThisThread();
    if (pending.store != this || --pending.depth > 0)
        return;
    Changes changes = std::move(pending.changes);
    pending = Pending {};
    if (!changes.empty())
        Write(changes);
}

}  // namespace settings
