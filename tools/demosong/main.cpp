// demosong FILE: writes our demo song and prints how long it plays.
#include <cstdio>

#include "Composition.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: demosong FILE.mid\n");
        return 2;
    }
    const DemoSong song = composeDemoSong();
    if (!smf::writeFile(argv[1], song.file)) {
        std::fprintf(stderr, "demosong: cannot write %s\n", argv[1]);
        return 1;
    }
    std::printf("%s: %.3f s\n", argv[1], song.seconds);
    return 0;
}
