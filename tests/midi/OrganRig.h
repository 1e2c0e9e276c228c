#pragma once

#include "Q9.h"
#include "Q9AudioData.h"
#include "Q9Inspection.h"
#include "VstTestHost.h"

#include <vector>

// The organ built in the test's own process and driven through its VST 2
// interface as a host drives it, at 44.1 kHz with a plain sound: no rotary
// speaker, vibrato, percussion, key click or overdrive, every drawbar in,
// volume and expression full, velocity switch off. `organ()` is the plug-in
// object behind the effect, for what only the editor's menus change.
class OrganRig {
public:
    static constexpr float kRate = 44100.0f;

    OrganRig();

    Q9& organ() { return *plugin; }
    Q9AudioData& engine() { return Q9Inspection::engine(organ()); }
    // The left channel of `seconds` of sound, in blocks of 512 frames; the
    // MIDI queued on the host goes with the first block.
    std::vector<float> play(double seconds);

    VstTestHost host;

private:
    Q9* plugin = nullptr;
};

// The parameter values of the plain sound, index 0 to 53.
float plainValue(int index);

// The frequency the 8' drawbar sounds for a key.
double eightFootOf(int key);

// Thresholds of the plain sound (levels of the left channel): one key with
// one drawbar out sounds far above `kSounding`; silence lies below
// `kSilent`.
constexpr double kSounding = 1e-2;
constexpr double kSilent = 1e-4;
