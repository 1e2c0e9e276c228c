/*
 * Maps a backslash-separated key path onto a folder under the user's configuration root. It
 * refuses parts that could climb out of that root or name no folder.
 */
#include "SettingsLocation.h"

#include <cstdlib>

namespace settings {

namespace {

std::optional<std::string> ConfigRoot()
{
    // Q9_CONFIG_DIR wins over XDG_CONFIG_HOME, then HOME/.config; a variable that is set but empty
    // is passed over.
    for (const char* variable : {"Q9_CONFIG_DIR", "XDG_CONFIG_HOME"})
        if (const char* value = std::getenv(variable); value && *value)
            return std::string(value);
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.config";
    return std::nullopt;
}

}  // namespace

std::optional<std::string> FolderOf(const std::string& keyPath)
{
    std::optional<std::string> folder = ConfigRoot();
    if (!folder)
        return std::nullopt;
    std::size_t at = 0;
    for (bool first = true;; first = false) {
        const std::size_t end = keyPath.find('\\', at);
        const std::string part = keyPath.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (part.empty() || part == "." || part == ".." || part.find('/') != std::string::npos)
            return std::nullopt;
        // "Software" is dropped only as the first part and only in that exact case: "A\Software"
        // keeps it.
        if (!(first && part == "Software"))
            *folder += "/" + part;
        if (end == std::string::npos)
            return folder;
        at = end + 1;
    }
}

}  // namespace settings
