/*
 * Holds the default bank as one constant table and hands it out through defaultRegistrations. Each
 * row is one Registration, with fields in the order the column comment gives, so "Jazz Trio" has
 * upper drawbars 8, 8, 8 on the three longest footages and the rest at 0, percussion third,
 * scanner c3, drive 1, slow rotary and click 5. A row's place in the array is its record number,
 * and the start-up sound is the last row. The table lives in an unnamed namespace, so the accessor
 * is the only way other files reach it.
 */
#include "Registrations.h"

namespace {
using P = Percussion;
using S = Scanner;
using R = Rotary;

// name, upper, lower, pedal, percussion, scanner, drive, rotary, click
//
// A full percussion's stroke comes out several dB louder or softer by where
// the rotary speaker's horn points and how the wheels' phases stand when it
// strikes; where its loudest stroke took a chord above the bank's ceiling,
// the registration has the soft one.
const std::array<Registration, Q9Program::kRecordCount> kBank {{
    // Jazz
    {"Jazz Trio", "888000000", "008500000", "805000", P::third, S::c3, 1, R::slow, 5},
    {"Walking Bass Combo", "888000000", "008800000", "806000", P::thirdSoft, S::c3, 0, R::slow, 4},
    {"Smoky Club", "808000000", "006600000", "704000", P::secondSoft, S::c2, 0, R::slow, 3},
    {"Bebop Lead", "888000000", "008400000", "805000", P::third, S::off, 2, R::fast, 6},
    {"Cool Ballad Jazz", "838000000", "005500000", "604000", P::secondSlow, S::c3, 0, R::slow, 2},
    {"Bright Swing", "888800000", "008600000", "805000", P::third, S::c3, 2, R::fast, 5},
    {"Late Night Flute", "008400000", "004400000", "503000", P::off, S::v2, 0, R::slow, 1},
    {"Blue Hour Chords", "886000000", "007700000", "705000", P::thirdSoft, S::c3, 0, R::slow, 4},
    {"Hard Swing", "888000008", "008600000", "806000", P::third, S::c3, 4, R::fast, 6},
    {"Soft Comping", "006600000", "005400000", "503000", P::off, S::c1, 0, R::slow, 2},
    {"Quartet Solo", "888400000", "008500000", "805000", P::third, S::c3, 3, R::fast, 5},
    {"Velvet Jazz Pad", "868000000", "006600000", "604000", P::off, S::c3, 0, R::slow, 1},
    // Gospel
    {"Gospel Full", "888888888", "008888800", "807000", P::off, S::c3, 3, R::fast, 4},
    {"Sunday Shout", "888888888", "888800000", "808000", P::off, S::c3, 5, R::fast, 5},
    {"Choir Behind", "008888800", "006600000", "605000", P::off, S::c3, 1, R::slow, 2},
    {"Praise Break", "888800008", "008800000", "808000", P::third, S::c3, 6, R::fast, 6},
    {"Testimony Soft", "006800000", "004400000", "503000", P::off, S::c2, 0, R::slow, 1},
    {"Gospel Lead", "888000000", "008700000", "806000", P::third, S::c3, 4, R::fast, 5},
    {"Hymn Warm", "008866000", "006600000", "604000", P::off, S::c2, 0, R::slow, 1},
    {"Call And Response", "888600000", "007700000", "806000", P::second, S::c3, 3, R::slow, 4},
    {"Deep Gospel Bass", "808000000", "008800000", "808000", P::thirdSoft, S::c3, 2, R::slow, 3},
    {"Shout Chorus", "888888800", "888600000", "808000", P::off, S::c3, 6, R::fast, 6},
    {"Altar Call", "006600000", "005500000", "404000", P::off, S::c3, 0, R::slow, 1},
    {"Church Stomp", "888888008", "008800000", "808000", P::third, S::c3, 5, R::fast, 5},
    // Rock
    {"Rock Growl", "888000000", "008800000", "808000", P::off, S::c3, 8, R::fast, 6},
    {"Heavy Full Bars", "888888888", "888800000", "808000", P::off, S::c3, 10, R::fast, 7},
    {"Arena Chords", "888800000", "008800000", "808000", P::off, S::c3, 7, R::slow, 5},
    {"Prog Lead", "888000008", "008600000", "806000", P::third, S::off, 8, R::fast, 7},
    {"Seventies Riff", "888600000", "008800000", "808000", P::second, S::c3, 9, R::fast, 6},
    {"Dirty Bars", "880000000", "008000000", "806000", P::off, S::off, 8, R::slow, 5},
    {"Power Organ", "888888000", "888800000", "808000", P::off, S::c3, 9, R::fast, 6},
    {"Psychedelic Swirl", "808808008", "006600000", "605000", P::off, S::c3, 5, R::fast, 3},
    {"Garage Combo", "008808000", "006600000", "604000", P::off, S::v1, 4, R::off, 4},
    {"Screaming Solo", "888880000", "008800000", "808000", P::third, S::off, 10, R::fast, 8},
    {"Stadium Pad", "886800000", "006800000", "706000", P::off, S::c3, 6, R::slow, 3},
    {"Blues Rock Grind", "888000000", "008800000", "808000", P::third, S::c3, 7, R::slow, 6},
    // Blues and soul
    {"Soul Groove", "888000000", "006600000", "806000", P::third, S::c3, 3, R::slow, 5},
    {"Slow Blues", "888400000", "008600000", "806000", P::secondSlow, S::c3, 4, R::slow, 4},
    {"River Town Stab", "888000000", "008000000", "805000", P::third, S::c3, 2, R::fast, 6},
    {"Shuffle Organ", "888800000", "008600000", "806000", P::third, S::c3, 3, R::fast, 5},
    {"Sweet Soul Pad", "006800000", "005500000", "504000", P::off, S::c3, 1, R::slow, 1},
    {"Greasy Groove", "888000000", "008800000", "808000", P::second, S::off, 5, R::slow, 7},
    {"Uptown Soul", "888888000", "008800000", "806000", P::third, S::c3, 2, R::fast, 4},
    {"Backroom Blues", "838000000", "006600000", "605000", P::second, S::c3, 3, R::slow, 4},
    {"Crying Lead", "888000008", "008600000", "806000", P::third, S::c3, 5, R::fast, 6},
    {"Deep Soul Ballad", "808000000", "006600000", "605000", P::off, S::c3, 1, R::slow, 2},
    {"Twelve Bar Drive", "888800008", "008800000", "808000", P::third, S::c3, 6, R::fast, 6},
    {"Rhythm Section", "886000000", "008500000", "805000", P::thirdSoft, S::c3, 2, R::slow, 4},
    // Ballads
    {"Gentle Ballad", "006600000", "004400000", "403000", P::off, S::c3, 0, R::slow, 0},
    {"Warm Pad", "008888000", "006600000", "504000", P::off, S::c3, 0, R::slow, 1},
    {"Soft Strings", "007876543", "005500000", "403000", P::off, S::v2, 0, R::slow, 0},
    {"Evening Hymn", "008600000", "005500000", "504000", P::off, S::c2, 0, R::slow, 0},
    {"Candlelight", "008040000", "004400000", "403000", P::off, S::v2, 0, R::slow, 0},
    {"Quiet Flutes", "008400000", "004400000", "403000", P::off, S::v3, 0, R::off, 0},
    {"Love Song Chords", "868000000", "006600000", "504000", P::secondSoft, S::c3, 0, R::slow, 2},
    {"Tender Lead", "008008000", "005500000", "504000", P::thirdSoft, S::v2, 0, R::slow, 2},
    {"Misty Morning", "006000600", "004400000", "403000", P::off, S::c1, 0, R::slow, 0},
    {"Rainy Window", "208600000", "005400000", "403000", P::off, S::c2, 0, R::slow, 1},
    {"Slow Dance", "838000000", "006600000", "504000", P::secondSoft, S::c3, 0, R::slow, 2},
    {"Lullaby", "008000000", "004000000", "302000", P::off, S::v1, 0, R::slow, 0},
    // Theatre
    {"Theatre Tibia", "808808008", "006606000", "806000", P::off, S::v3, 0, R::off, 0},
    {"Grand Theatre", "888888888", "888888000", "808000", P::off, S::v3, 0, R::slow, 1},
    {"Silent Film", "800808008", "006600000", "605000", P::off, S::v3, 0, R::off, 0},
    {"Cinema Intermission", "868868868", "008866000", "706000", P::off, S::v3, 0, R::slow, 1},
    {"Tibia And Voices", "808806004", "006600000", "605000", P::off, S::v3, 0, R::slow, 0},
    {"Ballroom Waltz", "888008008", "006600000", "605000", P::off, S::v3, 0, R::slow, 1},
    {"Fanfare Reeds", "006876540", "008866000", "808000", P::off, S::v2, 1, R::off, 1},
    {"Velvet Curtain", "806800000", "006600000", "605000", P::off, S::v3, 0, R::slow, 0},
    {"Chimes And Bells", "800800888", "005500000", "504000", P::third, S::v1, 0, R::off, 0},
    {"Roller Rink", "888888888", "888800000", "808000", P::off, S::v3, 0, R::off, 2},
    {"Orchestra Pit", "868888000", "008866000", "806000", P::off, S::v3, 0, R::slow, 1},
    {"Marquee Lights", "880808008", "006600000", "605000", P::off, S::v3, 0, R::fast, 1},
    // Church
    {"Church Principal", "008800000", "007700000", "706000", P::off, S::off, 0, R::off, 0},
    {"Full Organ", "888888888", "888888888", "888888", P::off, S::off, 0, R::off, 0},
    {"Soft Diapason", "006600000", "005500000", "504000", P::off, S::off, 0, R::off, 0},
    {"Flute Chorus", "008808000", "006606000", "605000", P::off, S::off, 0, R::off, 0},
    {"Reed Trumpet", "006876540", "006600000", "706000", P::off, S::off, 0, R::off, 0},
    {"Bright Mixture", "008888888", "008888000", "808000", P::off, S::off, 0, R::off, 0},
    {"Quiet Prayer", "004400000", "003300000", "302000", P::off, S::v1, 0, R::off, 0},
    {"Processional", "008888880", "008888000", "808000", P::off, S::off, 0, R::off, 0},
    {"Soft Bourdon", "806000000", "605000000", "806000", P::off, S::off, 0, R::off, 0},
    {"Cathedral Swell", "008888886", "008866000", "808000", P::off, S::c1, 0, R::off, 0},
    {"Clarinet Solo", "008060400", "005500000", "504000", P::off, S::v1, 0, R::off, 0},
    {"Closing Plenum", "868888888", "888888000", "888800", P::off, S::off, 0, R::off, 0},
    // Pop and funk
    {"Funk Stabs", "888000000", "008000000", "808000", P::third, S::off, 4, R::slow, 8},
    {"Disco Organ", "888888000", "008800000", "806000", P::off, S::c3, 2, R::fast, 4},
    {"Pop Chords", "868000000", "006600000", "605000", P::second, S::c3, 0, R::slow, 3},
    {"Sixties Combo", "800808000", "006600000", "604000", P::off, S::v3, 2, R::off, 3},
    {"Click Funk", "888000000", "008800000", "806000", P::second, S::off, 3, R::off, 10},
    {"Latin Dance", "008808000", "006600000", "605000", P::thirdSoft, S::v3, 0, R::fast, 4},
    {"Lounge Bossa", "808000000", "005500000", "504000", P::thirdSoft, S::c2, 0, R::slow, 2},
    {"Thin Lead", "800000008", "006600000", "605000", P::third, S::off, 5, R::fast, 5},
    {"Radio Pad", "868860000", "006600000", "605000", P::off, S::c3, 0, R::slow, 1},
    {"Dance Floor", "888000888", "008800000", "806000", P::third, S::c3, 4, R::fast, 5},
    {"Sparkle Top", "000000888", "005500000", "504000", P::off, S::v1, 0, R::slow, 1},
    {"Groove Machine", "888600000", "008800000", "806000", P::second, S::c3, 5, R::fast, 6},
    // Island and percussive
    {"Island Bubble", "808000000", "006600000", "605000", P::third, S::off, 0, R::off, 7},
    {"Offbeat Skank", "888000000", "006600000", "605000", P::thirdSoft, S::off, 1, R::slow, 6},
    {"Island Chords", "868000000", "006600000", "605000", P::secondSoft, S::c2, 0, R::slow, 3},
    {"Dub Organ", "800000008", "006600000", "806000", P::third, S::off, 2, R::slow, 5},
    {"Percussion Only", "800000000", "005500000", "504000", P::third, S::off, 0, R::off, 3},
    {"Marimba Touch", "008008000", "005500000", "504000", P::third, S::off, 0, R::off, 2},
    {"Xylophone Bright", "000808000", "005500000", "504000", P::third, S::off, 0, R::off, 3},
    {"Bell Tones", "008000808", "005500000", "504000", P::secondSlow, S::off, 0, R::off, 1},
    {"Harp Pluck", "006600000", "004400000", "403000", P::thirdSoft, S::v1, 0, R::off, 2},
    {"Thumb Piano", "008080000", "004400000", "403000", P::third, S::off, 0, R::off, 2},
    {"Tick Tock", "888000000", "006600000", "605000", P::second, S::off, 0, R::off, 10},
    {"Clockwork Toy", "000888000", "005500000", "504000", P::third, S::off, 0, R::off, 8},
    // Colours and specials
    {"Carousel", "888888888", "888800000", "808000", P::off, S::v3, 0, R::off, 2},
    {"Haunted Manor", "806000080", "006600000", "806000", P::off, S::v3, 1, R::slow, 0},
    {"Space Drone", "800000000", "800000000", "808000", P::off, S::c3, 0, R::fast, 0},
    {"Pipe And Drone", "008600080", "006600000", "806000", P::off, S::off, 3, R::off, 0},
    {"Accordion", "008880000", "006600000", "605000", P::off, S::c1, 0, R::off, 1},
    {"Harmonica Wail", "006080400", "005500000", "504000", P::off, S::v1, 4, R::off, 2},
    {"Steam Whistles", "000888000", "005500000", "504000", P::off, S::v3, 0, R::off, 1},
    {"Deep Sub Bass", "800000000", "800000000", "808000", P::off, S::off, 0, R::off, 0},
    {"Pure Sine", "008000000", "008000000", "808000", P::off, S::off, 0, R::off, 0},
    {"Wind Chimes", "000000888", "004400000", "403000", P::thirdSlow, S::v3, 0, R::fast, 0},
    {"Broken Radio", "888888888", "008800000", "806000", P::off, S::v1, 3, R::off, 4},
    {"Last Call", "888000000", "008800000", "806000", P::third, S::c3, 3, R::fast, 5},
    // The start-up sound
    {"Start Up Organ", "888000000", "004400000", "503000", P::third, S::c3, 1, R::slow, 4},
}};
}  // namespace

// Returns the table itself and not a copy, so every caller sees the same rows in the same order.
// bankgen iterates it front to back, turns each row into a Q9Program and writes records 0 to
// kRecordCount - 1 in that order, so moving a row changes which program number it lands on. Keep
// the digit strings at the lengths the header's field comments give (9, 9 and 6), and keep names
// within 23 characters.
const std::array<Registration, Q9Program::kRecordCount>& defaultRegistrations()
{
    // kBank has static storage and its text fields point to string literals, so the returned
    // reference, and any Registration copied from it, stays valid until the program ends.
    return kBank;
}
