#include "SettingsStore.h"

#include "DurableFile.h"
#include "SettingsFormat.h"
#include "SettingsLocation.h"

#include <cstdio>
#include <filesystem>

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

}  // namespace

// Once per store, so that a file read at every start-up does not fill the
// log.
void Store::ReportOnce(std::atomic<bool>& told, const std::string& text)
{
    if (!told.exchange(true))
        std::fprintf(stderr, "Q9: %s\n", text.c_str());
}

Store::Store(std::string path) : path_(std::move(path)) { }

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
    Loaded loaded;
    {
        FileLock lock(path_, LockMode::Shared);
        loaded = Load(path_);
    }
    // A read never moves the file: the next change keeps it aside.
    if (loaded.found == Found::Damaged)
        ReportOnce(toldUnreadable_, "the settings file " + path_ + " cannot be read; the defaults are used.");
    const auto found = loaded.document.values.find(name);
    if (found == loaded.document.values.end())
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
    FileLock lock(path_, LockMode::Exclusive);
    if (!lock.Held())
        return false;
    Loaded loaded = LoadForChange(path_);
    if (loaded.found != Found::Values)
        return false;
    Values& values = loaded.document.values;
    if (values.erase(name) == 0 && !value)
        return true;
    if (value)
        values.emplace(name, *value);
    return ReplaceDurably(path_, Serialise(loaded.document));
}

}  // namespace settings
