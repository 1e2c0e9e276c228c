#pragma once

#include "MidiFileWriter.h"

// Our demo song: an original piece for the three manuals (upper melody and
// chords on channel 1, lower comping on 2, pedal bass on 3), composed here
// from a fixed progression and a seeded melody walk, so that every build
// writes the same file.
struct DemoSong {
    smf::Bytes file;  // format 1, a tempo track and three manual tracks
    double seconds;  // from the first tick to the end of the last track
};

DemoSong composeDemoSong();
