// Tonewheel-set files from outside: reading any bytes either refuses them or
// gives a set the engine can play without reading outside its samples, and
// that plays a finite, bounded sound which leaves nothing behind: a good set
// installed after it sounds.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "Q9AudioData.h"
#include "Q9ParameterScales.h"
#include "Q9ParameterUnits.h"
#include "SineTonewheelSet.h"
#include "TonewheelFile.h"

namespace {

constexpr float kRate = 48000.0f;
constexpr float kBound = 1e4f;  // far above any set within the loader's bounds
constexpr int kBlock = 480;

// A second of a chord on all upper drawbars, 10 ms at a time; the range the
// output spans, and whether every sample was finite and within the bound.
struct Played {
    float low = 0.0f, high = 0.0f;
    bool sound = true;
};

Played playChord(Q9AudioData& engine)
{
    std::vector<float> left(kBlock), right(kBlock);
    Played played {1e30f, -1e30f, true};
    for (int block = 0; block < int(kRate) / kBlock; ++block) {
        engine.beginBlock();
        engine.render(left.data(), right.data(), kBlock);
        engine.endBlock();
        for (int i = 0; i < kBlock; ++i)
            for (const float x : {left[std::size_t(i)], right[std::size_t(i)]}) {
                played.sound = played.sound && std::isfinite(x) && std::fabs(x) <= kBound;
                played.low = std::min(played.low, x);
                played.high = std::max(played.high, x);
            }
    }
    return played;
}

// Every upper drawbar out (their steps are the installed set's), expression,
// percussion, overdrive, rotary speaker, key click and volume full, the body
// flat.
void pullEverything(Q9AudioData& engine)
{
    for (int index = 15; index < 24; ++index)
        applyParameterToEngine(engine, index, 1.0f);
    for (const int index : {25, 28, 29, 30, 37, 39})
        applyParameterToEngine(engine, index, 1.0f);
    applyParameterToEngine(engine, q9param::kBody, q9ParameterValue(q9param::kBody, 0.0f));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const auto set = std::make_unique<TonewheelSet>();
    TonewheelFile::Header header;
    TonewheelFile::readHeader({data, size}, header);
    if (TonewheelFile::readSet({data, size}, header, *set) != TonewheelFile::Verdict::ok)
        return 0;
    if (!set->isPlayable())
        std::abort();

    Q9AudioData engine(nullptr);
    auto accepted = std::make_unique<TonewheelSet>(*set);
    if (!engine.installTonewheelSet(std::move(accepted)))
        std::abort();
    engine.setHostRate(kRate);
    pullEverything(engine);
    for (const int note : {48, 60, 64, 67, 72})
        engine.setKeyVelocity(Q9AudioData::kUpper, note, 100);
    if (!playChord(engine).sound)
        std::abort();

    // Nothing the set left in the signal path outlives it.
    engine.installTonewheelSet(makeSineTonewheelSet());
    engine.beginBlock();
    engine.endBlock();
    pullEverything(engine);
    const Played after = playChord(engine);
    if (!after.sound || after.high - after.low < 1e-4f)
        std::abort();
    return 0;
}
