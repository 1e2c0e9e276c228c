#include "Q9AudioData.h"

// A block start and end each count `blockEpoch` up (seq_cst, like the
// installer's pointer store and epoch load), so the installer can tell from
// one epoch value whether a block may still see the set it replaced.

bool Q9AudioData::installTonewheelSet(std::unique_ptr<TonewheelSet> set)
{
    if (!set || !set->isPlayable())
        return false;
    std::unique_ptr<const TonewheelSet> replaced = std::move(installed);
    installed = std::move(set);
    tonewheels.store(installed.get(), std::memory_order_seq_cst);
    const uint64_t epoch = blockEpoch.load(std::memory_order_seq_cst);
    // The first block to begin after this point adopts the new set; one that
    // is running now (odd epoch) may keep the old one until its end.
    retired.push_back({std::move(replaced), epoch + 1 + (epoch & 1)});
    releaseRetiredSets();
    return true;
}

void Q9AudioData::releaseRetiredSets()
{
    const uint64_t epoch = blockEpoch.load(std::memory_order_seq_cst);
    std::erase_if(retired, [epoch](const RetiredSet& r) { return epoch >= r.freeFrom; });
}

void Q9AudioData::beginBlock()
{
    blockEpoch.fetch_add(1, std::memory_order_seq_cst);
    const TonewheelSet* newest = tonewheels.load(std::memory_order_seq_cst);
    const CoreRate rate = coreRate.load(std::memory_order_relaxed);
    if (newest != playing || rate != playingRate) {
        // Positions and wave starts of the old tables mean nothing in the new
        // ones: restart every counter and rebuild the list before any read.
        playing = newest;
        playingRate = rate;
        tone.adopt(*playing, waveTable(), counterReload());
        markMixDirty();
        // Nothing the old tables played carries over (a damaged set may have
        // left states that are not even numbers).
        clearSignalStates();
        // The scanner's delays come from the set's profiles.
        scanner.buildTaps(tonewheelSet(), coreSamplesPerMs);
    }
    rebuildIfDirty();
}

void Q9AudioData::endBlock()
{
    blockEpoch.fetch_add(1, std::memory_order_seq_cst);
}
