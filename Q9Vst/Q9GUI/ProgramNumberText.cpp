/*
 * Converts between program indices and the text of the two program fields. programText and
 * programNumberText format an index, and parsePresetNumber and parseBankNumber read typed text
 * back into one. A bank holds 12 programs, one per semitone from C to B.
 */
#include "ProgramNumberText.h"

#include <cctype>
#include <cstdio>

namespace {

constexpr int kPresetsPerBank = 12;
constexpr char kLetters[] = "CCDDEFFGGAAB";
constexpr bool kSharp[] = {false, true, false, true, false, false, true, false, true, false, true, false};

const char* skipBlanks(const char* at)
{
    while (*at == ' ')
        ++at;
    return at;
}

// The semitone of a note letter, -1 for any other character.
int semitoneOf(char letter)
{
    switch (std::toupper(static_cast<unsigned char>(letter))) {
    case 'C':
        return 0;
    case 'D':
        return 2;
    case 'E':
        return 4;
    case 'F':
        return 5;
    case 'G':
        return 7;
    case 'A':
        return 9;
    case 'B':
        return 11;
    default:
        return -1;
    }
}

}  // namespace

std::string programText(int program)
{
    if (program < 0 || program > 120)
        return "oo";
    // Program 15 gives bank 15 / 12 + 1 = 2 and key 3, which is 'D' with '#', so the text is "2
    // D#".
    const int bank = program / kPresetsPerBank + 1;
    const int key = program % kPresetsPerBank;
    // Banks 1..9 get a trailing blank so the text stays four characters long.
    std::string text = bank < 10 ? std::to_string(bank) + " " : std::to_string(bank);
    text += kLetters[key];
    text += kSharp[key] ? '#' : ' ';
    return text;
}

std::string programNumberText(int program)
{
    char text[16];
    std::snprintf(text, sizeof text, "%3d", program + 1);
    return text;
}

int parsePresetNumber(const char* text)
{
    const char* at = skipBlanks(text);
    if (!std::isdigit(static_cast<unsigned char>(*at)))
        return -1;
    int number = 0;
    // Only three digits are read, so '1234' reads as 123 and gives 122.
    for (int digits = 0; digits < 3 && std::isdigit(static_cast<unsigned char>(*at)); ++digits)
        number = number * 10 + (*at++ - '0');
    return number - 1;
}

int parseBankNumber(const char* text)
{
    const char* at = skipBlanks(text);
    if (*at < '1' || *at > '9')
        return -1;
    int bank = *at++ - '0';
    // A '1' followed by '0' is bank 10, and a lone '1' is bank 1.
    if (bank == 1 && *at == '0') {
        bank = 10;
        ++at;
    }
    at = skipBlanks(at);
    // A bank with no key selects its first program: '5' gives (5 - 1) * 12 = 48.
    if (!*at)
        return (bank - 1) * kPresetsPerBank;
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(*at)));
    int semitone = semitoneOf(letter);
    if (semitone < 0)
        return -1;
    at = skipBlanks(at + 1);
    // A sharp on E or B and a flat on C or F are ignored, which keeps the key inside its bank.
    // Only a lower-case 'b' counts as a flat.
    if (*at == '#' && letter != 'E' && letter != 'B')
        ++semitone;
    else if (*at == 'b' && letter != 'C' && letter != 'F')
        --semitone;
    // This equals (bank - 1) * 12 + semitone: '3 D#' gives 2 * 12 + 3 = 27.
    return bank * kPresetsPerBank + semitone - kPresetsPerBank;
}
