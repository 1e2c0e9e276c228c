/*
 * Adds the sine into both outputs, carrying phase across blocks and raising the left-input peak
 * and frame count.
 */
#include "TSinePlugIn.h"

#include <cmath>
#include <numbers>

void TSinePlugIn::Process(float** inputs, float** outputs, int count)
{
    const double step = 2.0 * std::numbers::pi * frequency_ / double(rate_.load());
    float peak = inputPeak.load();
    for (int f = 0; f < count; ++f) {
        const float value = amplitude_ * float(std::sin(phase_));
        outputs[0][f] += value;
        outputs[1][f] += value;
        // Wrapping at 2π keeps the phase bounded between calls.
        phase_ = std::fmod(phase_ + step, 2.0 * std::numbers::pi);
        peak = std::max(peak, std::fabs(inputs[0][f]));
    }
    inputPeak.store(peak);
    frames.fetch_add(count);
}
