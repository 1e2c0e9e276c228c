// How the program fields show and read a program number (0..119): the
// number field as "%3d" of number + 1, the bank field as bank digit(s) and
// key, bank b (0..9) holding programs 12 b to 12 b + 11.
#pragma once

#include <string>

// Four characters: '1 C ' for 0, '2 D#' for 15, '10B ' for 119, '11C ' for
// 120; "oo" above 120.
std::string programText(int program);
// "%3d" of program + 1.
std::string programNumberText(int program);
// Leading blanks, then up to three digits, minus 1: '  5' gives 4, '0'
// gives -1, '1234' gives 122; -1 for text that starts with no digit.
int parsePresetNumber(const char* text);
// Bank 1..10, then a note letter A..G of either case with "#" or a
// lower-case "b" after it: '3 D#' gives 27, '10b' gives 119, '5' gives 48;
// -1 for text without a bank, or with anything but a letter after it.
int parseBankNumber(const char* text);
