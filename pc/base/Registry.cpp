/*
 * Keeps named int and string settings in a settings store chosen by OpenAppRegistryKey. Reads go
 * through ReadData, which turns a stored value into raw bytes. The typed readers fall back to
 * their defaults when no store is open, the value is absent or its data is too long. Writes,
 * deletes and batches do nothing without an open store.
 */
#include "src/base/Registry.h"

#include "platform/settings/SettingsStore.h"

#include <atomic>
#include <cstring>
#include <mutex>
#include <optional>
#include <vector>

namespace {

// The current store, which every call reads without a lock; null means no store is open.
std::atomic<settings::Store*> key {nullptr};

// Every store ever opened stays alive: a key handle is never closed, and a
// reader on another thread may still hold the previous one.
void Keep(std::unique_ptr<settings::Store> store)
{
    static std::mutex lock;
    static std::vector<std::unique_ptr<settings::Store>> opened;
    std::lock_guard<std::mutex> hold(lock);
    // The pointer is published under the lock, and the store is kept in opened so the pointer
    // never dangles.
    key = store.get();
    opened.push_back(std::move(store));
}

// The stored data as the registry hands it out: an int as its four bytes
// (little-endian), a string as its characters without the NUL.
std::optional<std::string> ReadData(const TStr& name)
{
    settings::Store* store = key;
    if (!store)
        return std::nullopt;
    const std::optional<settings::Value> value = store->Read(name.Text());
    if (!value)
        return std::nullopt;
    if (value->type == settings::Type::String)
        return value->text;
    const auto bits = static_cast<std::uint32_t>(value->number);
    // For example, 258 becomes the bytes 2, 1, 0, 0.
    const char bytes[4] = {char(bits & 0xff), char((bits >> 8) & 0xff), char((bits >> 16) & 0xff), char(bits >> 24)};
    return std::string(bytes, 4);
}

}  // namespace

void OpenAppRegistryKey(TStr product)
{
    std::unique_ptr<settings::Store> store = settings::Store::Open(std::string("Software\\Orvex\\") + product.Text());
    settings::Store* current = key;
    // Reopening the path that is already current keeps the current store, and the newly opened one
    // is dropped.
    if (store && current && store->Path() == current->Path())
        return;
    // Keeps the new store; if it failed to open, the current store is cleared so later reads give
    // their defaults.
    if (store)
        Keep(std::move(store));
    else
        key = nullptr;
}

int ReadRegistryInt(TStr name, int defaultValue)
{
    const std::optional<std::string> data = ReadData(name);
    // Data shorter than four bytes is padded with zeros, so the one-character string "A" reads as
    // 65.
    if (!data || data->size() > 4)
        return defaultValue;
    unsigned char bytes[4] = {};
    std::memcpy(bytes, data->data(), data->size());
    return static_cast<int>(bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<std::uint32_t>(bytes[3]) << 24);
}

TStr ReadRegistryString(TStr name, TStr defaultValue)
{
    const std::optional<std::string> data = ReadData(name);
    if (!data || data->size() > 1024)
        return defaultValue;
    // c_str stops at the first NUL, so an int value read as a string ends at its first zero byte.
    return TStr(data->c_str());
}

void WriteRegistryInt(TStr name, int value)
{
    if (settings::Store* store = key)
        store->WriteInt(name.Text(), value);
}

void WriteRegistryString(TStr name, TStr value)
{
    if (settings::Store* store = key)
        store->WriteString(name.Text(), value.Text());
}

void DeleteRegistryValue(TStr name)
{
    if (settings::Store* store = key)
        store->Delete(name.Text());
}

RegistryBatch::RegistryBatch()
{
    settings::Store* store = key;
    // The batch holds the store only when BeginBatch succeeded, and only then does EndBatch run.
    store_ = store && store->BeginBatch() ? store : nullptr;
}

RegistryBatch::~RegistryBatch()
{
    if (store_)
        store_->EndBatch();
}
