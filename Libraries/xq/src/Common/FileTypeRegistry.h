#pragma once

#include <string>
#include <vector>

// The library's registry of file types and groups of types, built by
// Init_XQ and removed by Exit_XQ; offered to later users.
struct XQFileType {
    std::string singular;
    std::string plural;
    std::vector<std::string> extensions;
};

struct XQFileGroup {
    std::string name;
    std::vector<std::string> members;  // singular names of the types
};

const std::vector<XQFileType>& XQFileTypes();
const std::vector<XQFileGroup>& XQFileGroups();
void BuildFileTypeRegistry();
void RemoveFileTypeRegistry();
