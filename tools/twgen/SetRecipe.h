#pragma once

#include <cstdint>
#include <string_view>

// What makes one of our sets differ from another: the state of the modelled
// generator (worn teeth, leaking pickups, wobbling shafts, aged parts).
struct SetRecipe {
    std::string_view key;  // the name the build asks for
    int32_t id;
    std::string_view name;  // shown in the set menu, at most 32 bytes
    double toothHarmonicsDb;  // added to the harmonics of the low wheels' teeth
    double pickupDistortionDb;  // 2nd and 3rd harmonic of every pickup
    double octaveLeakDb;  // the wheels one octave away on the same shaft
    double twoOctaveLeakDb;  // and two octaves away
    double trebleCrosstalkDb;  // a wheel of the same shaft at 4 kHz, heard through the wiring
    double shaftWobble;  // amplitude modulation once per shaft turn
    double wheelScatterDb;  // spread of the wheels' output levels
    double contactScatterDb;  // spread of the key contacts' levels
    double wheelLoad;  // loading constant of a mid-range wheel
    double scannerUnevenness;  // relative spread of the scanner's delays
    uint32_t seed;
};

// The sets we ship; null for an unknown key.
const SetRecipe* findRecipe(std::string_view key);
