#pragma once

#include <cstdint>

// How many bytes a message with this status byte has on the wire, status
// included; 0 for a data byte, for the system-exclusive bytes (their length
// is the message's) and for the undefined statuses.
constexpr int MidiMessageLength(std::uint8_t status)
{
    if (status < 0x80)
        return 0;
    if (status < 0xF0)
        return (status & 0xE0) == 0xC0 ? 2 : 3;
    switch (status) {
    case 0xF1:
    case 0xF3:
        return 2;
    case 0xF2:
        return 3;
    case 0xF6:
    case 0xF8:
    case 0xFA:
    case 0xFB:
    case 0xFC:
    case 0xFE:
    case 0xFF:
        return 1;
    default:
        return 0;
    }
}

// Whether a message ends sounding notes: a note-off, a note-on of velocity
// 0, or a channel mode message (all sound off, all notes off and the modes
// that imply it).
constexpr bool EndsNotes(const std::uint8_t* bytes, int count)
{
    const int kind = bytes[0] & 0xF0;
    if (count < 3 || bytes[0] >= 0xF0)
        return false;
    return kind == 0x80 || (kind == 0x90 && bytes[2] == 0) || (kind == 0xB0 && bytes[1] >= 120);
}
