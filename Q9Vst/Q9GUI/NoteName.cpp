/*
 * Turns a MIDI note number into a name built from a twelve-entry letter table and a sharp flag,
 * with the octave counted from -2.
 */
#include "NoteName.h"

std::string noteName(int note)
{
    if (note > 127 || note < 0)
        return "oo";
    static constexpr char kLetters[] = "CCDDEFFGGAAB";
    static constexpr bool kSharp[] = {false, true, false, true, false, false, true, false, true, false, true, false};
    // Note 61: 61 / 12 - 2 = 3, and index 1 gives 'C' and '#', so the name is "C#3".
    const int octave = note / 12 - 2;
    std::string name {kLetters[note % 12], kSharp[note % 12] ? '#' : ' '};
    if (octave < 0)
        name += '-';
    name += static_cast<char>('0' + (octave < 0 ? -octave : octave));
    return name;
}
