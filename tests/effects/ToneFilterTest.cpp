#include <gtest/gtest.h>

#include <cmath>

#include "EffectsRig.h"
#include "Q9ParameterScales.h"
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
// spectra with and without it peaks (or dips) there, at least twice as far
// as well below and above the band (the output gain makes up for part of
// the boost or the cut everywhere).
TEST(ToneFilters, BodyBoostsOrCutsTheBandAround494Hz)
{
    // The output gain that "Body" adjusts is the drive's and the expression
    // pedal's.
    const auto bandsWithBody = [](float db) {
        EffectsRig rig;
        rig.set(q9param::kDriveOn, 0.0f);
        rig.set(q9param::kExpression, 1.0f);
        rig.set(q9param::kBody, q9ParameterValue(q9param::kBody, db));
        return bandsOf(noise(rig).left, rig.rate);
    };
    const Bands flat = bandsWithBody(0.0f);
    for (const float db : {18.0f, -9.9f}) {
        const bool boost = db > 0.0f;
        const Bands body = bandsWithBody(db);
        std::size_t extreme = 0;
        for (std::size_t i = 0; i < flat.level.size(); ++i) {
            const double r = body.level[i] / flat.level[i], best = body.level[extreme] / flat.level[extreme];
            if (boost ? r > best : r < best)
                extreme = i;
        }
        const double ratio = body.level[extreme] / flat.level[extreme];
        EXPECT_GT(flat.centre[extreme], 400.0) << db << " dB";
        EXPECT_LT(flat.centre[extreme], 620.0) << db << " dB";
        for (std::size_t edge : {std::size_t(0), flat.level.size() - 1}) {
            const double band = ratio / (body.level[edge] / flat.level[edge]);
            if (boost)
                EXPECT_GT(band, 2.0) << db << " dB, against " << flat.centre[edge] << " Hz";
            else
                EXPECT_LT(band, 0.5) << db << " dB, against " << flat.centre[edge] << " Hz";
        }
    }
}

}  // namespace
