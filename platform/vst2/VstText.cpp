/*
 * Builds bounded, NUL-ended C strings for the host. Numbers are laid out digit by digit in an
 * eight-character local buffer, and that buffer is then handed to copyVstText once.
 */
#include "VstText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace {

constexpr int kDisplayWidth = 8;

}

void copyVstText(char* buffer, std::string_view text, std::size_t maxChars)
{
    const std::size_t n = std::min(text.size(), maxChars);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
}

void float2string(float value, char* text, int maxLen)
{
    const double v = std::fabs(static_cast<double>(value));
    const bool negative = value < 0.0f;
    const double integral = std::floor(v);
    char display[kDisplayWidth + 1] = {};
    int length = negative ? 1 : 0;
    // The sign is written whatever the value. For a positive value the integer digits start at
    // index 0 and overwrite it.
    display[0] = '-';
    // Keeps at least one place for the point: seven integer digits for a positive value, six after
    // a minus sign.
    const int integerRoom = kDisplayWidth - 1 - length;
    if (!std::isfinite(v) || integral >= std::pow(10.0, integerRoom)) {
        copyVstText(text, "Huge!", static_cast<std::size_t>(maxLen));
        return;
    }
    length = static_cast<int>(
        std::to_chars(display + length, display + kDisplayWidth, static_cast<long long>(integral)).ptr - display);
    display[length++] = '.';
    const int fractionDigits = kDisplayWidth - length;
    const long long scale = static_cast<long long>(std::pow(10.0, fractionDigits));
    // Truncates rather than rounds, and the cap at scale - 1 keeps the fraction within
    // fractionDigits digits. 1234567 leaves no room: scale is 1, no digits follow, and the result
    // is "1234567.".
    const long long fraction = std::min(static_cast<long long>((v - integral) * static_cast<double>(scale)), scale - 1);
    // Fills the places right to left, so leading zeros appear. 0.05 with six places gives fraction
    // 50000 and "0.050000".
    for (int i = kDisplayWidth - 1, rest = static_cast<int>(fraction); i >= length; --i, rest /= 10)
        display[i] = static_cast<char>('0' + rest % 10);
    copyVstText(text, std::string_view(display, kDisplayWidth), static_cast<std::size_t>(maxLen));
}
