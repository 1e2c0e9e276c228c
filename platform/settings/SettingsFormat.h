#pragma once

#include "SettingsStore.h"

#include <map>
#include <optional>
#include <string>

// The text form of a settings file: a first line "Q9 settings 1", then one
// line per value: the type letter ("i" or "s"), a blank, the name, a tab and
// the value (an int in decimal, a string as it is). In names and strings a
// backslash is written "\\" and every control byte as "\xHH", so a line never
// holds a raw tab or newline.
namespace settings {

struct CaseLess {
    bool operator()(const std::string& a, const std::string& b) const;
};

using Values = std::map<std::string, Value, CaseLess>;

std::string Serialise(const Values& values);
// Null when the text is not a whole, well-formed settings file.
std::optional<Values> Parse(const std::string& text);

}  // namespace settings
