#pragma once

#include "src/audio/TFrameState.h"
#include "src/audio/TPeak.h"

#include <cstdint>

// The device side of the input: the ring of recorded buffers, oldest first,
// that the input converter reads in turn.
class TInputRing {
public:
    static constexpr int kLength = 300;

    void Clear() { read_ = write_ = 0; }
    void Push(const std::int16_t* start, const std::int16_t* end);
    // The next buffer; false when none is queued.
    bool Next(const std::int16_t*& start, const std::int16_t*& end);

private:
    struct Range {
        const std::int16_t* start;
        const std::int16_t* end;
    };
    Range ranges_[kLength] = {};
    int read_ = 0;
    int write_ = 0;
};

// Moves one engine frame at a time between the engine's float buffers and
// the device's 16-bit stereo frames at 44100 Hz, resampling by the rate
// factor with short fixed filters, scaling, clipping the output and tracking
// both directions' peaks. The histories and phases persist across blocks
// and factor changes.
class TSampleConverters {
public:
    TSampleConverters(TPeak* inputPeaks, TPeak* outputPeaks) : inputPeaks_(inputPeaks), outputPeaks_(outputPeaks) { }

    // Chooses the pair for 0.5, 0.75, 1, 1.5, 2 or 3; any other factor keeps
    // the previous choice and answers false.
    bool Select(float factor);
    float Factor() const { return factor_; }

    // One engine frame from the input buffers into values 0 and 1.
    void Read(TFrameState& state);
    // One engine frame (pointed at by the first pair, scaled by value 0)
    // into the output buffer.
    void Write(TFrameState& state);

    // Where the next device frame goes; the converter advances it.
    std::int16_t* output = nullptr;
    // The input buffer being read; at its end the ring gives the next one.
    const std::int16_t* input = nullptr;
    const std::int16_t* inputEnd = nullptr;
    TInputRing ring;

    struct Kind;

private:
    void ReadDeviceFrame(float frame[2]);

    TPeak* inputPeaks_;
    TPeak* outputPeaks_;
    const Kind* kind_ = nullptr;
    float factor_ = 1.0f;
    int outputPhase_ = 0;
    int inputPhase_ = 0;
};
