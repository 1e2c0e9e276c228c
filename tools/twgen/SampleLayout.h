#pragma once

#include <cstdint>
#include <string>

struct SetRecipe;
struct TonewheelSet;

// Lays out every wheel's wave for one core rate after the samples the set
// already holds (`sampleCount` grows) and fills that rate's counter reloads
// and wave starts.
//
// The tone generation steps each pitch class's counter down by 8 per core
// sample from its reload to 0 and reads every wheel of the class at the
// counter's position, so one loop of P samples takes reload 8 (P - 1) and
// the (at most eight) wheels of a class share one block of 8 P floats, each
// on its own one of the eight interleaved lanes. A loop is one turn of the
// class's shaft, so every wheel on it plays whole cycles.
//
// Returns an empty text, or why the rate cannot be laid out (the loops do
// not fit the sample area, or a wheel would sound more than 1.1 cents away
// from its model frequency).
std::string layOutCoreRate(
    const SetRecipe& recipe, double coreRate, int32_t* reload, int32_t* waveStart, TonewheelSet& set);
