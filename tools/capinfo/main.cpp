// capinfo: what a sound capture holds. Reads a raw capture (16-bit little-
// endian stereo at 44100 Hz, as ALSA's "file" PCM writes it) or a 16-bit
// PCM WAV file, and prints the left channel's level, its main frequency and
// its longest silence after the first sound, measured as the tests measure.

#include "SoundAnalysis.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct Capture {
    std::vector<float> left;
    double rate = 44100.0;
};

std::uint32_t Le32(const unsigned char* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

bool Load(const char* path, Capture& capture)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::size_t start = 0;
    std::size_t end = bytes.size();
    int channels = 2;
    if (bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 &&
        std::memcmp(bytes.data() + 8, "WAVE", 4) == 0) {
        std::size_t at = 12;
        while (at + 8 <= bytes.size()) {
            const std::uint32_t size = Le32(&bytes[at + 4]);
            if (std::memcmp(&bytes[at], "fmt ", 4) == 0 && at + 24 <= bytes.size()) {
                channels = bytes[at + 10] | bytes[at + 11] << 8;
                capture.rate = Le32(&bytes[at + 12]);
                if ((bytes[at + 22] | bytes[at + 23] << 8) != 16)
                    return false;
            } else if (std::memcmp(&bytes[at], "data", 4) == 0) {
                start = at + 8;
                end = std::min(bytes.size(), start + size);
                break;
            }
            at += 8 + size + (size & 1);
        }
    }
    const std::size_t frameBytes = std::size_t(channels) * 2;
    for (std::size_t i = start; i + frameBytes <= end; i += frameBytes)
        capture.left.push_back(float(std::int16_t(bytes[i] | bytes[i + 1] << 8)) / 32768.0f);
    return channels > 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: capinfo CAPTURE.raw|CAPTURE.wav\n");
        return 2;
    }
    Capture capture;
    if (!Load(argv[1], capture)) {
        std::fprintf(stderr, "capinfo: cannot read %s\n", argv[1]);
        return 1;
    }
    std::vector<float>& x = capture.left;
    // The silence before the first sound is the device's priming, not a gap.
    const auto first = std::find_if(x.begin(), x.end(), [](float v) { return std::fabs(v) > 1e-4f; });
    x.erase(x.begin(), first);
    double peak = 0.0;
    for (float v : x)
        peak = std::max(peak, double(std::fabs(v)));
    const double rms = sound::rms(x);
    const std::size_t longest = sound::longestSilence(x, 1e-4);
    std::printf("frames: %zu (%.2f s)\n", x.size(), double(x.size()) / capture.rate);
    std::printf(
        "level: %.2f dBFS rms, %.2f dBFS peak\n", 20.0 * std::log10(rms + 1e-12), 20.0 * std::log10(peak + 1e-12));
    std::printf("main frequency: %.1f Hz\n",
        x.size() >= 64 ? sound::peakFrequency(x, capture.rate, 20.0, capture.rate / 2.0 - 100.0) : 0.0);
    std::printf("longest silence: %.1f ms\n", 1000.0 * double(longest) / capture.rate);
    return 0;
}
