#include "SettingsStore.h"

#include "DurableFile.h"
#include "SettingsFormat.h"
#include "SettingsLocation.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <filesystem>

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
    const std::optional<std::string> folder = FolderOf(keyPath);
    if (!folder)
        return nullptr;
    std::error_code error;
    std::filesystem::create_directories(*folder, error);
    if (error || !std::filesystem::is_directory(*folder, error))
        return nullptr;
    return std::unique_ptr<Store>(new Store(*folder + "/settings"));
}

std::optional<Value> Store::Read(const std::string& name) const
{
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
    if (Apply(name, value))
        return true;
    ReportOnce(toldUnwritten_, "the settings file " + path_ + " could not be written; a changed setting is not kept.");
    return false;
}

bool Store::Apply(const std::string& name, const std::optional<Value>& value)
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
    const auto old = values.find(name);
    if (old == values.end() ? !value : value && Same(old->second, *value))
        return true;
    if (old != values.end())
        values.erase(old);
    if (value)
        values.emplace(name, *value);
    const std::string text = Serialise(loaded.document);
    if (!ReplaceDurably(path_, text))
        return false;
    if (const std::optional<Stamp> written = StampOf(path_))
        cache_ = std::make_unique<Cache>(Cache {*written, std::move(loaded.document)});
    return true;
}

}  // namespace settings
