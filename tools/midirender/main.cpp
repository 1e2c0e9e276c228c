// midirender SONG.mid OUT.wav [PLUGIN]: plays a Standard MIDI File through
// the organ with the demo-song player, as the host's audio block does, and
// writes what the organ played as a 48 kHz stereo WAV file. The plug-in is
// the built "Q9.001" unless another library is named.
#include <cstdio>
#include <vector>

#include "CommandLine.h"
#include "SongPort.h"
#include "VstTestHost.h"
#include "WavFile.h"

namespace {

constexpr float kRate = 48000.0f;
constexpr int kBlock = 256;
// A song longer than an hour is not played to its end.
constexpr std::int64_t kMaxFrames = std::int64_t(kRate) * 3600;

}  // namespace

int main(int argc, char** argv)
{
    const cli::Usage usage {"midirender", "SONG.mid OUT.wav [PLUGIN]",
        "Plays a Standard MIDI File through the organ (the built Q9.001 unless PLUGIN names another)\n"
        "and writes what it played as a 48 kHz stereo WAV file.\n"};
    if (const auto status = usage.Answer(cli::Arguments(argc, argv)))
        return *status;
    if (argc < 3 || argc > 4)
        return usage.Wrong();
    const char* plugin = argc == 4 ? argv[3] : Q9_PLUGIN_PATH;
    VstTestHost host;
    if (!host.load(plugin)) {
        std::fprintf(stderr, "midirender: cannot load %s: %s\n", plugin, host.loadError().c_str());
        return 1;
    }
    host.start(kRate, kBlock);

    SongPort port(kRate);
    port.sink = [&](const PlayedEvent& e, int frame) { host.midi(e.status, e.data1, e.data2, frame); };
    // The player has shown why when it cannot load the song.
    if (!port.load(argv[1]))
        return 1;
    port.play();

    std::vector<float> left, right;
    while (port.playing() && port.frames() < kMaxFrames) {
        port.block(kBlock);
        if (!port.playing())
            break;
        const StereoBuffer out = host.render(kBlock);
        left.insert(left.end(), out.left.begin(), out.left.end());
        right.insert(right.end(), out.right.begin(), out.right.end());
    }
    if (!sound::writeWav(argv[2], left, right, int(kRate))) {
        std::fprintf(stderr, "midirender: cannot write %s\n", argv[2]);
        return 1;
    }
    std::printf("%s: %.3f s\n", argv[2], double(left.size()) / kRate);
    return 0;
}
