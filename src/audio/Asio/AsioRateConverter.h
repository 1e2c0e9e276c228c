#pragma once

#include "AsioSampleCodec.h"

// One driver buffer as the converters walk it during a switch: the next
// sample, its codec, the converter's history and its place in the cycle.
struct TAsioStream {
    unsigned char* at = nullptr;
    const TSampleCodec* codec = nullptr;
    double history[3] = {};
    int phase = 0;
};

// The converters of one engine-to-driver rate factor. Each call handles one
// engine frame: read answers the engine's input value from the samples it
// takes, write stores the samples due from the output number n (the codec's
// number of the engine value). Phases that take or store no sample leave the
// stream where it is.
struct TRateConverter {
    float factor;
    int cycle;
    float (*read)(TAsioStream& stream);
    void (*write)(TAsioStream& stream, double n);
};

// The converters of factor 0.5, 0.75, 1, 1.5, 2 or 3; null for any other.
const TRateConverter* RateConverterFor(float factor);
