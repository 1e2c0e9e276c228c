/*
 * Keeps one bit per channel and note for each note echoed on and not yet ended. Passed sets and
 * clears the bits with relaxed atomics on the MIDI thread. NoteOffs turns every set bit into a
 * three-byte note-off.
 */
#include "EchoedNotes.h"

void TEchoedNotes::Passed(const std::uint8_t* bytes, int count)
{
    // Messages under three bytes and system messages change no note.
    if (count < 3 || bytes[0] >= 0xF0)
        return;
    const int kind = bytes[0] & 0xF0;
    std::atomic<std::uint32_t>* channel = on_[bytes[0] & 0x0F];
    const int note = bytes[1] & 0x7F;
    // Note 70 lands in word 2 at bit 6.
    const std::uint32_t bit = std::uint32_t(1) << (note % 32);
    // A note-on with velocity 0 counts as a note-off and clears the bit.
    if (kind == 0x90 && bytes[2] != 0)
        channel[note / 32].fetch_or(bit, std::memory_order_relaxed);
    else if (kind == 0x80 || kind == 0x90)
        channel[note / 32].fetch_and(~bit, std::memory_order_relaxed);
    // All sound off, all notes off and the modes that end the notes with
    // them; resetting the controllers or local control leaves them sounding.
    else if (kind == 0xB0 && (bytes[1] == 120 || bytes[1] >= 123))
        for (int word = 0; word < kWords; ++word)
            channel[word].store(0, std::memory_order_relaxed);
}

int TEchoedNotes::NoteOffs(std::uint8_t* offs) const
{
    int written = 0;
    for (int channel = 0; channel < kChannels; ++channel)
        for (int word = 0; word < kWords; ++word) {
            const std::uint32_t on = on_[channel][word].load(std::memory_order_relaxed);
            for (int bit = 0; bit < 32; ++bit)
                if (on & (std::uint32_t(1) << bit)) {
                    // Channel 3, note 70 becomes 0x83, 70, 0, in channel, then note, order.
                    offs[written++] = std::uint8_t(0x80 | channel);
                    offs[written++] = std::uint8_t(word * 32 + bit);
                    offs[written++] = 0;
                }
        }
    return written;
}
