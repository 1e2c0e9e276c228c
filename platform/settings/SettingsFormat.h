#pragma once

#include "SettingsStore.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

// The text form of a settings file: a first line "Q9 settings 1", then one
// line per value: the type letter ("i" or "s"), a blank, the name, a tab and
// the value (an int in decimal, a string as it is). In names and strings a
// backslash is written "\\" and every control byte as "\xHH", so a line never
// holds a raw tab or newline.
//
// The reader is lenient with what hands and newer versions make of a file: a
// last line without its newline, CRLF line ends, blank lines, a later version
// number in the first line. A line it does not understand (a type it does not
// know, a value that does not parse, a name given twice) is kept as it is and
// written back, so nothing in the file is lost by a change.
namespace settings {

struct CaseLess {
    bool operator()(const std::string& a, const std::string& b) const;
};

using Values = std::map<std::string, Value, CaseLess>;

struct Document {
    Values values;
    // The lines not understood, without their line ends.
    std::vector<std::string> kept;
};

std::string Serialise(const Document& document);
// Null when the text is no settings file at all (its first line is not the
// header).
std::optional<Document> Parse(const std::string& text);

}  // namespace settings
