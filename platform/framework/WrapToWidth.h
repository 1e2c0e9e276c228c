#pragma once

#include <string>

// Breaks text into lines no wider than width in the toolkit's current font:
// after a space or a slash where the line has one, else inside the word,
// never inside a character's bytes. The text's own line breaks stay. A long
// path has no space to break at and would otherwise stretch a box beyond the
// screen.
std::string WrapToWidth(const std::string& text, double width);
