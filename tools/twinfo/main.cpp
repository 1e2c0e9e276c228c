// twinfo FILE...: prints what a tonewheel-set file holds and checks it as the
// plug-in's loader does. Exits with 1 when any file cannot be played.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "CommandLine.h"
#include "TonewheelFile.h"

namespace {

// Maps each verdict to a line of text; the final "?" covers any value outside the listed cases.
const char* verdictText(TonewheelFile::Verdict verdict)
{
    switch (verdict) {
    case TonewheelFile::Verdict::ok:
        return "playable";
    case TonewheelFile::Verdict::wrongMagic:
        return "not a tonewheel-set file";
    case TonewheelFile::Verdict::wrongKind:
        return "a kind the organ does not play";
    case TonewheelFile::Verdict::wrongToneCount:
        return "not 91 tones";
    case TonewheelFile::Verdict::tooMuchData:
        return "more sample data than the sample area holds";
    case TonewheelFile::Verdict::damaged:
        return "damaged (ends early or holds tables the engine cannot play)";
    }
    return "?";
}

// Prints the size of the sample data, each counter's reloads and loop rates at both core rates,
// the drawbar steps and each scanner profile's largest delay.
void printTables(const TonewheelSet& set)
{
    std::printf("  samples: %d floats\n", set.sampleCount);
    std::printf("  counter  reload 22.05k  loop Hz   reload 24k  loop Hz\n");
    for (int k = 0; k < TonewheelSet::kCounters; ++k) {
        // Inverts reload = 8 (P - 1): reload / 8 + 1 samples per loop, so reload 11736 at 24000
        // gives 1468 samples, or 16.3488 loops a second.
        const auto loopHz = [](double rate, int32_t reload) {
            return rate / (reload / TonewheelSet::kCounterStep + 1);
        };
        std::printf("  %7d  %12d  %8.4f  %10d  %8.4f\n", k, set.counterReload22k[k],
            loopHz(22050.0, set.counterReload22k[k]), set.counterReload24k[k],
            loopHz(24000.0, set.counterReload24k[k]));
    }
    std::printf("  drawbar steps:");
    for (float step : set.drawbarSteps)
        std::printf(" %.4f", step);
    std::printf("\n  deepest scanner delay per profile (ms):");
    // A profile's largest entry is its deepest delay.
    for (const auto& profile : set.scannerProfile)
        std::printf(" %.3f", *std::max_element(std::begin(profile), std::end(profile)));
    std::printf("\n");
}

// Returns true only when the loader's verdict is ok; an unopenable file is reported on stderr and
// counts as a failure.
bool inspect(const char* path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "%s: cannot open\n", path);
        return false;
    }
    // The whole file is read into memory because readSet works on the complete byte vector.
    const std::vector<uint8_t> bytes {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    TonewheelFile::Header header;
    auto set = std::make_unique<TonewheelSet>();
    const TonewheelFile::Verdict verdict = TonewheelFile::readSet(bytes, header, *set);
    // The header line is printed for every verdict, so a rejected file still shows whatever
    // readSet put into the header.
    std::printf("%s: %zu bytes\n  id %d, name \"%s\", kind %d\n", path, bytes.size(), header.id, header.name.c_str(),
        header.kind);
    // Tables are printed only for a set the loader accepts.
    if (verdict == TonewheelFile::Verdict::ok)
        printTables(*set);
    std::printf("  %s\n", verdictText(verdict));
    return verdict == TonewheelFile::Verdict::ok;
}

}  // namespace

int main(int argc, char** argv)
{
    const cli::Usage usage {"twinfo", "FILE...",
        "Prints what each tonewheel-set file holds and checks it as the plug-in's loader does;\n"
        "exits with 1 when a file cannot be played.\n"};
    if (const auto status = usage.Answer(cli::Arguments(argc, argv)))
        return *status;
    // At least one FILE is required.
    if (argc < 2)
        return usage.Wrong();
    bool allPlayable = true;
    for (int i = 1; i < argc; ++i)
        allPlayable = inspect(argv[i]) && allPlayable;
    // Exits with 1 if any single file was not playable.
    return allPlayable ? 0 : 1;
}
