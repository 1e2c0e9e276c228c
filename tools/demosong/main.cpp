// demosong FILE: writes our demo song and prints how long it plays.
#include <cstdio>

#include "CommandLine.h"
#include "Composition.h"

int main(int argc, char** argv)
{
    const cli::Usage usage {
        "demosong", "FILE.mid", "Writes our demo song as a Standard MIDI File and prints how long it plays.\n"};
    if (const auto status = usage.Answer(cli::Arguments(argc, argv)))
        return *status;
    if (argc != 2)
        return usage.Wrong();
    // The whole song is built in memory before anything touches the file.
    const DemoSong song = composeDemoSong();
    // A failed write reports to stderr and exits with 1, printing no length.
    if (!smf::writeFile(argv[1], song.file)) {
        std::fprintf(stderr, "demosong: cannot write %s\n", argv[1]);
        return 1;
    }
    // The length comes from the song's tempo changes, not from the written file.
    std::printf("%s: %.3f s\n", argv[1], song.seconds);
    return 0;
}
