// Texts handed to the host: bounded copies and the plain number display that
// VST 2 hosts are used to.
#pragma once

#include <cstddef>
#include <string_view>

// Copies at most maxChars characters of text into buffer and ends it with a
// NUL, so buffer needs maxChars + 1 bytes.
void copyVstText(char* buffer, std::string_view text, std::size_t maxChars);

// The value with as many fractional digits as fit into eight characters
// (sign, integer digits and point included), the last digit truncated, not
// rounded: 0.5 gives "0.500000", -0.25 gives "-0.25000". A value whose integer
// part alone does not fit, and one that is not finite, gives "Huge!". At most
// maxLen characters are written, then a NUL.
void float2string(float value, char* text, int maxLen);
