#pragma once

#include <cstdint>
#include <vector>

#include "Q9Program.h"

class TInOut;

// The program stream: the one format of program files, bank files, the
// default bank and the host chunk. After the 5-byte tag: the magic "OxQ9",
// the version, the record count (121 for a bank, 1 for a single program),
// each record as its name and its 54 values, and for a bank the current
// program and the edit buffer's expression. The chunk appends the
// performance settings.

constexpr std::int32_t kProgramStreamMagic = ('O' << 24) | ('x' << 16) | ('Q' << 8) | '9';
constexpr std::int32_t kProgramStreamVersion = 0x20000;

// Everything a stream holds, read aside and checked before any of it is used.
struct ProgramStreamImage {
    std::int32_t count = 0;  // 1 or 121
    std::vector<Q9Program> records;
    std::int32_t currentProgram = 0;  // bank only
};

// The state of the plug-in beyond its programs that the host chunk carries.
struct Q9PerformanceSettings {
    float expression = 0.0f;
    std::int32_t currentProgram = 0;
    std::int32_t lowerSplit = 0;
    std::int32_t pedalSplit = 0;
    std::int32_t upperTranspose = 0;
    std::int32_t lowerTranspose = 0;
    std::int32_t pedalTranspose = 0;
    std::int32_t maxTones = 91;
    std::int32_t tonewheelSetId = 0;
    std::int32_t pageIndex = 0;
};

enum class ProgramStreamVerdict {
    ok,
    badTag,  // not a program stream at all
    notOurs,  // a tag, but not the magic of our programs
    newerVersion,  // written by a later version of the instrument
    damaged,  // truncated, or a count, length or value out of its range
};

// Reads the tag, the programs and, when performance is given, the performance
// settings. Only an ok stream fills image and *performance completely; on any
// other verdict they must not be used. The stream keeps the byte order the
// tag announced.
ProgramStreamVerdict readProgramStream(TInOut& stream, ProgramStreamImage& image, Q9PerformanceSettings* performance);

// Writes the body after the tag: count records of records (121 from first for
// a bank, the one at first for a single program), for a bank followed by
// currentProgram and the edit buffer's expression. False for any other count
// and when the stream failed.
bool writeProgramBody(TInOut& stream, const Q9Program* records, int first, int count, std::int32_t currentProgram);

void writePerformanceSettings(TInOut& stream, const Q9PerformanceSettings& performance);
