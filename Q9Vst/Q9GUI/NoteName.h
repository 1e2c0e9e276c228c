// The name of a MIDI note as the split menu shows it: letter, "#" or a
// blank, octave (note 60 is "C 3", 0 "C -2", above 127 "oo").
#pragma once

#include <string>

std::string noteName(int note);
