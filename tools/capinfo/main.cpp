// capinfo: what a sound capture holds. Reads a WAV file in any encoding
// (the tools write 32-bit float, a recorder 16-bit), or else a raw capture
// (16-bit little-endian stereo at 44100 Hz, as ALSA's "file" PCM writes it),
// and prints the left channel's level, its main frequency and its longest
// silence after the first sound, measured as the tests measure.

#include "CommandLine.h"
#include "SoundAnalysis.h"
#include "WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

int main(int argc, char** argv)
{
    const cli::Usage usage {"capinfo", "CAPTURE.raw|CAPTURE.wav",
        "Prints the level, the main frequency and the longest silence of a capture's left channel.\n"};
    if (const auto status = usage.Answer(cli::Arguments(argc, argv)))
        return *status;
    if (argc != 2)
        return usage.Wrong();
    std::optional<sound::Sound> capture = sound::readWav(argv[1]);
    if (!capture)
        capture = sound::readRaw16(argv[1], 2, 44100);
    if (!capture) {
        std::fprintf(stderr, "capinfo: cannot read %s\n", argv[1]);
        return 1;
    }
    const double rate = capture->sampleRate;
    std::vector<float> x = capture->channel(0);
    // The silence before the first sound is the device's priming, not a gap.
    const auto first = std::find_if(x.begin(), x.end(), [](float v) { return std::fabs(v) > 1e-4f; });
    x.erase(x.begin(), first);
    double peak = 0.0;
    for (float v : x)
        peak = std::max(peak, double(std::fabs(v)));
    const double rms = sound::rms(x);
    const std::size_t longest = sound::longestSilence(x, 1e-4);
    std::printf("frames: %zu (%.2f s)\n", x.size(), double(x.size()) / rate);
    std::printf(
        "level: %.2f dBFS rms, %.2f dBFS peak\n", 20.0 * std::log10(rms + 1e-12), 20.0 * std::log10(peak + 1e-12));
    std::printf(
        "main frequency: %.1f Hz\n", x.size() >= 64 ? sound::peakFrequency(x, rate, 20.0, rate / 2.0 - 100.0) : 0.0);
    std::printf("longest silence: %.1f ms\n", 1000.0 * double(longest) / rate);
    return 0;
}
