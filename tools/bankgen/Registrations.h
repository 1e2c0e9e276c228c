#pragma once

#include <array>

#include "Q9Program.h"

// How one registration of the default bank is described: the drawbars as
// digits 0..8 from the longest footage to the shortest, and the few choices
// a player makes at the instrument.
enum class Percussion { off, second, third, secondSoft, thirdSoft, secondSlow, thirdSlow };
enum class Scanner { off, v1, v2, v3, c1, c2, c3 };
enum class Rotary { off, slow, fast };

struct Registration {
    const char* name;  // at most 23 characters
    const char* upper;  // 9 digits
    const char* lower;  // 9 digits
    const char* pedal;  // 6 digits
    Percussion percussion;
    Scanner scanner;
    int drive;  // 0 = off, 1..10
    Rotary rotary;
    int click;  // 0..10
};

// 120 programs in 10 banks of 12, then the start-up sound (the edit buffer).
const std::array<Registration, Q9Program::kRecordCount>& defaultRegistrations();

// The Volume that makes a registration about as loud as every other one.
float volumeFor(const Registration& registration);

// The parameter values a registration stands for, as the plug-in stores them.
Q9Program programFor(const Registration& registration);
