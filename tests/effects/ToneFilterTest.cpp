#include <gtest/gtest.h>

#include <cmath>

#include "EffectsRig.h"
#include "Q9ParameterTable.h"
#include "SoundAnalysis.h"

namespace {

// The key click's noise, held on: a broad spectrum to see the filters by.
Stereo noise(EffectsRig& rig)
{
    rig.engine->transients.clickRemaining = 1 << 30;
    rig.engine->transients.clickDryGain = 1.0f;
    rig.render(0.1);
    return rig.render(1.4);
}

// Magnitudes summed over sixth-octave bands from 100 Hz up.
struct Bands {
    std::vector<double> centre, level;
};

Bands bandsOf(const std::vector<float>& x, double rate)
{
    const std::vector<double> m = sound::magnitudeSpectrum(x);
    const double binHz = rate / double((m.size() - 1) * 2);
    Bands b;
    for (double low = 100.0; low * std::exp2(1.0 / 6.0) < 11000.0; low *= std::exp2(1.0 / 6.0)) {
        const double high = low * std::exp2(1.0 / 6.0);
        double sum = 0.0;
        for (std::size_t i = std::size_t(low / binHz); i < m.size() && i * binHz < high; ++i)
            sum += m[i] * m[i];
        b.centre.push_back(std::sqrt(low * high));
        b.level.push_back(std::sqrt(sum));
    }
    return b;
}

double centroid(const std::vector<float>& x, double rate)
{
    const std::vector<double> m = sound::magnitudeSpectrum(x);
    const double binHz = rate / double((m.size() - 1) * 2);
    double weighted = 0.0, sum = 0.0;
    for (std::size_t i = 1; i < m.size() && i * binHz < 11000.0; ++i) {
        weighted += i * binHz * m[i];
        sum += m[i];
    }
    return weighted / sum;
}

TEST(ToneFilters, BrightMovesTheSpectrumUp)
{
    double previous = 0.0;
    for (float note : {90.0f, 100.0f, 110.0f, 125.0f}) {
        EffectsRig rig;
        rig.set(q9param::kBright, (note - 90.0f) / 35.0f);  // "Bright" spans notes 90 to 125
        const double c = centroid(noise(rig).left, rig.rate);
        EXPECT_GT(c, previous * 1.15) << "note " << note;
        previous = c;
    }
}

// The body filter boosts or cuts a band around 494 Hz: the ratio of the
// spectra with and without it peaks (or dips) there.
TEST(ToneFilters, BodyBoostsOrCutsTheBandAround494Hz)
{
    struct Case {
        float gain;  // boost gain minus 1, as "Body" sets it
        bool boost;
    };
    EffectsRig flatRig;
    const Bands flat = bandsOf(noise(flatRig).left, flatRig.rate);
    for (const Case c : {Case {6.94f, true}, Case {-0.68f, false}}) {
        EffectsRig rig;
        rig.engine->output.bodyGain = rig.engine->output.bodyGainNow = c.gain;
        const Bands body = bandsOf(noise(rig).left, rig.rate);
        std::size_t extreme = 0;
        for (std::size_t i = 0; i < flat.level.size(); ++i) {
            const double r = body.level[i] / flat.level[i], best = body.level[extreme] / flat.level[extreme];
            if (c.boost ? r > best : r < best)
                extreme = i;
        }
        const double ratio = body.level[extreme] / flat.level[extreme];
        EXPECT_GT(flat.centre[extreme], 400.0) << "gain " << c.gain;
        EXPECT_LT(flat.centre[extreme], 620.0) << "gain " << c.gain;
        if (c.boost)
            EXPECT_GT(ratio, 4.0);
        else
            EXPECT_LT(ratio, 0.6);
        // Well below and above the band the change is much smaller.
        for (std::size_t edge : {std::size_t(0), flat.level.size() - 1}) {
            const double far = body.level[edge] / flat.level[edge];
            EXPECT_GT(c.boost ? ratio / far : far / ratio, 2.0) << "gain " << c.gain << " at " << flat.centre[edge];
        }
    }
}

}  // namespace
