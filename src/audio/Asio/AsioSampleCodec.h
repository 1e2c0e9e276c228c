#pragma once

// How one sample of a driver channel is read and written. A channel's type
// chooses its codec once; the converters then call it per sample. Output goes
// in two steps: the engine value becomes the stored number (the integer of
// the type's scale before it is stored, or the value itself for the float
// types), the converter blends numbers, and the blend is stored truncated and
// limited to the type's range, so that a blend beyond full scale never wraps.
struct TSampleCodec {
    int bytes;
    // 16-bit types blend differently at the factor 1.5.
    bool sixteenBit;
    float (*read)(const unsigned char* at);
    double (*number)(float value);
    void (*store)(double number, unsigned char* at);
};

// Null for a type the port does not handle: nothing is read or written.
const TSampleCodec* CodecFor(int type);
