// The plug-in's texts (program names, menu entries) are Windows-1252 bytes;
// Cairo draws UTF-8 only, and a context given invalid UTF-8 stays in error
// and draws nothing more. Both ways convert with a replacement: a byte that
// Windows-1252 leaves undefined shows as '?', and a typed character it
// cannot hold becomes '?'.
#pragma once

#include <string>
#include <string_view>

std::string cp1252ToUtf8(std::string_view text);
std::string utf8ToCp1252(std::string_view text);
// One Unicode character (a typed key) as Windows-1252; '?' when it has none.
char codePointToCp1252(char32_t codePoint);
