/*
 * Fills the output queue one block per timer tick, into wave headers or into the backend's ring.
 * Both pumps read skip_ the same way. Above zero, a tick is dropped and the count goes down by
 * one. Below zero, silent blocks are written back to back until it reaches zero. At zero, one
 * rendered block is written unless the queue is already past play-ahead plus kQueueWindow. Blocks
 * are short while the queue is above play-ahead, which drains it toward the target, and every
 * block adds to the averages the delay getters read.
 */
#include "TMultiMedia.h"

#include <algorithm>

// The timer's ticks: one block per tick, nothing allocated, no lock held,
// no message shown.

void TMultiMedia::PumpWaveTick(void* port)
{
    static_cast<TMultiMedia*>(port)->PumpWave();
}

void TMultiMedia::PumpRingTick(void* port)
{
    static_cast<TMultiMedia*>(port)->PumpRing();
}

int TMultiMedia::Queued() const
{
    // Blocks handed over minus blocks the device has finished: 6 written and 2 done leaves 4
    // queued.
    return blocksWritten_.load(std::memory_order_acquire) - outputDone_.load(std::memory_order_acquire);
}

void TMultiMedia::FirstTick()
{
    // Only the first tick after StartTimer raises the priority.
    if (firstTick_.exchange(false, std::memory_order_acq_rel))
        backend_.RaiseTimerPriority();
}

void TMultiMedia::CountBlock(int queued)
{
    const int written = blocksWritten_.fetch_add(1, std::memory_order_acq_rel) + 1;
    if (inputOpen_) {
        // Each block's input lag is inputDone_ minus the blocks written so far.
        inputLagSum_.fetch_add(inputDone_.load(std::memory_order_acquire) - written, std::memory_order_relaxed);
        inputLagCount_.fetch_add(1, std::memory_order_relaxed);
    }
    // The wave pump passes -1 and so counts Queued(); the ring pump passes its measured queue.
    outputQueueSum_.fetch_add(queued < 0 ? Queued() : queued, std::memory_order_relaxed);
    outputQueueCount_.fetch_add(1, std::memory_order_relaxed);
}

wave::Header* TMultiMedia::NextBlock(int queued, bool& shortBlock)
{
    // With play-ahead 3, a queue of 4 gets a short block and a queue of 3 a long one.
    shortBlock = queued > playAhead_.load(std::memory_order_acquire);
    const int in = shortBlock ? kInShort : kInLong;
    const int out = shortBlock ? kOutShort : kOutLong;
    currentIn_ = nullptr;
    if (inputOpen_) {
        currentIn_ = &rings_[in]->headers[positions_[in]];
        positions_[in] = (positions_[in] + 1) % kRingLength;
        // The recorded buffer this header holds joins the converter's ring, and the header goes
        // back to the device after rendering.
        converters_.ring.Push(currentIn_->data, currentIn_->data + currentIn_->frames * 2);
    }
    wave::Header* header = nullptr;
    // Ring output has no headers, so the ring pump gets null here.
    if (rings_[out] && !RingOutput()) {
        header = &rings_[out]->headers[positions_[out]];
        positions_[out] = (positions_[out] + 1) % kRingLength;
    }
    return header;
}

void TMultiMedia::RenderInto(std::int16_t* data, int deviceFrames)
{
    converters_.output = data;
    // Engine frames are factor times device frames: factor 0.5 over 480 device frames renders 240.
    ProcessBlock(int(factor_ * float(deviceFrames)));
    converters_.output = nullptr;
}

void TMultiMedia::PumpWave()
{
    if (skip_.load(std::memory_order_acquire) > 0) {
        skip_.fetch_sub(1, std::memory_order_acq_rel);
        return;
    }
    // Only the normal path waits for a long queue; silent blocks owed by skip_ are written
    // regardless.
    if (skip_.load(std::memory_order_acquire) == 0 &&
        Queued() > playAhead_.load(std::memory_order_acquire) + kQueueWindow)
        return;
    for (;;) {
        FirstTick();
        CountBlock(-1);
        bool shortBlock = false;
        wave::Header* out = NextBlock(Queued(), shortBlock);
        const bool silent = skip_.load(std::memory_order_acquire) < 0;
        if (silent) {
            skip_.fetch_add(1, std::memory_order_acq_rel);
            std::fill_n(out->data, kClearSamples, std::int16_t(0));
        } else
            RenderInto(out->data, out->frames);
        if (currentIn_)
            backend_.AddInput(currentIn_);
        backend_.WriteOutput(out);
        if (!silent)
            return;
        // Silent blocks fill a longer queue at once; the last one is followed
        // by a normal block unless the queue is already too long.
        if (skip_.load(std::memory_order_acquire) == 0 &&
            Queued() > playAhead_.load(std::memory_order_acquire) + kQueueWindow)
            return;
    }
}

void TMultiMedia::PumpRing()
{
    int queued = backend_.RingFramesAhead() / kLongFrames;
    if (skip_.load(std::memory_order_acquire) > 0) {
        skip_.fetch_sub(1, std::memory_order_acq_rel);
        return;
    }
    // Only a queue far above the target waits: a queue that ran dry after a
    // stall must be filled again, not left silent.
    if (skip_.load(std::memory_order_acquire) == 0 &&
        queued > playAhead_.load(std::memory_order_acquire) + kQueueWindow)
        return;
    for (;;) {
        FirstTick();
        CountBlock(queued);
        bool shortBlock = false;
        NextBlock(queued, shortBlock);
        const wave::Regions regions = backend_.RingLock(shortBlock ? kShortFrames : kLongFrames);
        const bool silent = skip_.load(std::memory_order_acquire) < 0;
        if (silent) {
            skip_.fetch_add(1, std::memory_order_acq_rel);
            if (regions.first)
                std::fill_n(regions.first, regions.firstFrames * 2, std::int16_t(0));
            if (regions.second)
                std::fill_n(regions.second, regions.secondFrames * 2, std::int16_t(0));
        } else {
            // Each span renders its own frames: spans hold whole converter
            // cycles, so the phase is at 0 at the wrap.
            if (regions.first)
                RenderInto(regions.first, regions.firstFrames);
            if (regions.second)
                RenderInto(regions.second, regions.secondFrames);
        }
        backend_.RingUnlock();
        if (currentIn_)
            backend_.AddInput(currentIn_);
        if (!silent)
            return;
        // Measured again after each silent block, since that block lengthened the queue.
        queued = backend_.RingFramesAhead() / kLongFrames;
        if (skip_.load(std::memory_order_acquire) == 0 &&
            queued > playAhead_.load(std::memory_order_acquire) + kQueueWindow)
            return;
    }
}
