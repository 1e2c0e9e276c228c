#pragma once

#include <optional>
#include <string>

namespace settings {

// The folder that holds the file of a key path ("Software\Orvex\Q9" ->
// <config>/Orvex/Q9); null when no config folder is known or the key path
// has an empty, "." or ".." part or a part with a slash.
std::optional<std::string> FolderOf(const std::string& keyPath);

}  // namespace settings
