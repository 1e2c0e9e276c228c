#include "Q9KeyMailbox.h"

void Q9KeyMailbox::showKey(int manual, int note, int velocity)
{
    if (manual < 0 || manual >= kManuals || note < 0 || note >= kNotes)
        return;
    velocities[manual][note].store(static_cast<std::uint8_t>(velocity), std::memory_order_relaxed);
    forgetUnsentBeforeRelease();
    unsent[manual][note / 64] |= std::uint64_t {1} << (note % 64);
}

void Q9KeyMailbox::send()
{
    forgetUnsentBeforeRelease();
    for (int manual = 0; manual < kManuals; ++manual) {
        for (int half = 0; half < 2; ++half) {
            std::uint64_t& notes = unsent[manual][half];
            if (notes == 0)
                continue;
            changed[manual][half].fetch_or(notes, std::memory_order_release);
            notes = 0;
        }
    }
}

void Q9KeyMailbox::releaseAll()
{
    // Forgotten before the count moves: a reader that sees the new count
    // takes only notes that came after it.
    for (auto& halves : changed) {
        for (auto& bits : halves)
            bits.store(0, std::memory_order_relaxed);
    }
    releaseCount.fetch_add(1, std::memory_order_release);
}

// A release-all may come from any thread: the notes held back from before
// it are forgotten with it by their own thread, at the next note or send.
void Q9KeyMailbox::forgetUnsentBeforeRelease()
{
    const unsigned releases = releaseCount.load(std::memory_order_acquire);
    if (releases == unsentReleases)
        return;
    unsentReleases = releases;
    for (auto& halves : unsent)
        halves.fill(0);
}

std::uint64_t Q9KeyMailbox::takeChanged(int manual, int half)
{
    return changed[manual][half].exchange(0, std::memory_order_acquire);
}

int Q9KeyMailbox::velocity(int manual, int note) const
{
    return velocities[manual][note].load(std::memory_order_relaxed);
}
