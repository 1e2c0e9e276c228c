/*
 * Simulates a sound card on a virtual clock for the port's tests: the port opens output, input or
 * an output ring through the wave::IBackend calls, then queues headers or locks ring spans. The
 * test moves time with Advance. Each tick plays its frames from the running ring, or else from the
 * header queue, then records the same number of frames into queued input headers, runs settle, and
 * calls the timer callback unless the tick is stalled. A finished header is marked done and
 * reported to the sink given at open. Opens and closes are logged in calls, and halfDuplex and the
 * failing lists make opens fail.
 */
#include "FakeWaveDevice.h"

#include <algorithm>

FakeWaveDevice::FakeWaveDevice() = default;

// Linear search, so an empty list lets every device open.
bool FakeWaveDevice::Listed(const std::vector<int>& list, int device)
{
    return std::find(list.begin(), list.end(), device) != list.end();
}

bool FakeWaveDevice::OpenOutput(int device, wave::IDoneSink* sink)
{
    calls.push_back("OpenOutput " + std::to_string(device));
    // The call is logged before this check, so failed opens appear in calls too; a failure changes
    // no state and keeps the earlier sink.
    if (Listed(failingOutputs, device) || (halfDuplex && inputOpen_))
        return false;
    outputOpen_ = true;
    // A successful reopen clears gone_, so WriteOutput queues headers again.
    gone_ = false;
    outSink_ = sink;
    // Counts only headers finished since this open.
    doneReported_ = 0;
    return true;
}

void FakeWaveDevice::GoAway()
{
    // The order matters: gone_ is set first so later writes are ignored, the held headers are
    // marked done without HeaderDone, and only then is Gone sent to the sink, once.
    gone_ = true;
    ResetOutput();
    if (outSink_)
        outSink_->Gone("gone for the test");
}

void FakeWaveDevice::WriteOutput(wave::Header* header)
{
    if (!outputOpen_ || gone_)
        return;
    header->done = 0;
    // A header of exactly 216 frames counts as short and any other length as long; RingUnlock
    // counts spans the same way.
    queue_.push_back(header);
    (header->frames == 216 ? shortBlocks : longBlocks)++;
}

void FakeWaveDevice::ResetOutput()
{
    // Marks the headers done without telling the sink, and the next header starts again at frame
    // 0.
    for (wave::Header* header : queue_)
        header->done = 1;
    queue_.clear();
    offset_ = 0;
}

void FakeWaveDevice::CloseOutput()
{
    calls.push_back("CloseOutput");
    ResetOutput();
    outputOpen_ = false;
    // The sink pointer stays; only the pause is cleared, so the next open starts unpaused.
    paused_ = false;
}

bool FakeWaveDevice::OpenInput(int device, wave::IDoneSink* sink)
{
    calls.push_back("OpenInput " + std::to_string(device));
    // In half duplex, input is refused while the output or the ring is open.
    if (Listed(failingInputs, device) || (halfDuplex && (outputOpen_ || ringOpen_)))
        return false;
    inputOpen_ = true;
    inSink_ = sink;
    return true;
}

void FakeWaveDevice::AddInput(wave::Header* header)
{
    if (!inputOpen_)
        return;
    header->done = 0;
    inputQueue_.push_back(header);
}

void FakeWaveDevice::ResetInput()
{
    for (wave::Header* header : inputQueue_)
        header->done = 1;
    inputQueue_.clear();
    inputOffset_ = 0;
}

void FakeWaveDevice::CloseInput()
{
    calls.push_back("CloseInput");
    ResetInput();
    inputOpen_ = false;
    recording_ = false;
}

bool FakeWaveDevice::StartTimer(int, void (*tick)(void*), void* context)
{
    // The interval is ignored: the callback runs once per Advance tick, and every start succeeds
    // and is counted.
    tick_ = tick;
    context_ = context;
    ++timerStarts_;
    return true;
}

void FakeWaveDevice::StopTimer()
{
    tick_ = nullptr;
}

bool FakeWaveDevice::RingOpen(int device, int minimumFrames, wave::IDoneSink*)
{
    calls.push_back("RingOpen " + std::to_string(device));
    if (halfDuplex && inputOpen_)
        return false;
    // Without ringFrames, the size is minimumFrames rounded up to a multiple of 8: 1000 stays
    // 1000, and 1001 gives (1008/8)*8 = 1008.
    const int frames = ringFrames > 0 ? ringFrames : (minimumFrames + 7) / 8 * 8;
    ring_.assign(std::size_t(frames) * 2, 0);
    ringOpen_ = true;
    // Both positions are absolute frame counts that only grow; a ring index is that count modulo
    // the size.
    ringWritten_ = ringPlayed_ = 0;
    return true;
}

void FakeWaveDevice::RingClose()
{
    calls.push_back("RingClose");
    ringOpen_ = ringRunning_ = false;
}

wave::Regions FakeWaveDevice::RingLock(int frames)
{
    wave::Regions regions;
    const long size = long(ring_.size() / 2);
    // The request is capped at the free space. For example, size 1000 with 300 frames ahead turns
    // a request for 900 into 700.
    frames = int(std::min<long>(frames, size - RingAhead()));
    const long at = ringWritten_ % size;
    // The first part runs to the end of the buffer. For example, writing at 900 of 1000 with 250
    // frames gives 100 frames, then 150 from the start.
    const int first = int(std::min<long>(frames, size - at));
    regions.first = ring_.data() + at * 2;
    regions.firstFrames = first;
    if (first < frames) {
        regions.second = ring_.data();
        regions.secondFrames = frames - first;
        ++wrappedLocks;
    }
    // RingUnlock moves the write position by the granted count, not the requested one.
    locked_ = frames;
    return regions;
}

void FakeWaveDevice::RingUnlock()
{
    ringWritten_ += locked_;
    (locked_ == 216 ? shortBlocks : longBlocks)++;
    locked_ = 0;
}

void FakeWaveDevice::Play(int frames)
{
    // An open, running ring takes priority over the header queue and the playing flag.
    if (ringOpen_ && ringRunning_) {
        const long size = long(ring_.size() / 2);
        for (int f = 0; f < frames; ++f, ++ringPlayed_) {
            short* frame = &ring_[std::size_t(ringPlayed_ % size) * 2];
            played.push_back(frame[0]);
            played.push_back(frame[1]);
            // Played regions are zeroed: a late writer leaves silence.
            frame[0] = frame[1] = 0;
        }
        // A writer that fell behind writes from the play position on.
        ringWritten_ = std::max(ringWritten_, ringPlayed_);
        return;
    }
    // In header mode, nothing is added while the output is closed, paused or not playing, so
    // played stops growing.
    if (!outputOpen_ || paused_ || !playing)
        return;
    while (frames > 0) {
        if (queue_.empty()) {
            // An empty queue is an underrun: the rest of the tick is recorded as silence.
            played.insert(played.end(), std::size_t(frames) * 2, 0);
            return;
        }
        wave::Header* header = queue_.front();
        // For example, a tick of 220 frames with 100 left in the front header takes 100, finishes
        // it, then takes 120 from the next.
        const int take = std::min(frames, header->frames - offset_);
        played.insert(played.end(), header->data + offset_ * 2, header->data + (offset_ + take) * 2);
        offset_ += take;
        frames -= take;
        if (offset_ == header->frames) {
            queue_.pop_front();
            offset_ = 0;
            header->done = 1;
            ++doneReported_;
            // HeaderDone comes after done is set and the count is raised.
            outSink_->HeaderDone();
        }
    }
}

void FakeWaveDevice::Record(int frames)
{
    // With no input headers queued, the frames are dropped.
    if (!inputOpen_ || !recording_)
        return;
    while (frames > 0 && !inputQueue_.empty()) {
        wave::Header* header = inputQueue_.front();
        const int take = std::min(frames, header->frames - inputOffset_);
        // A full-scale square: the input peak shows it whatever the phase.
        for (int f = 0; f < take; ++f) {
            // Alternates between -32768 and 32767 on every frame, on both channels; the value
            // carries over between headers and ticks.
            recordValue_ = recordValue_ == -32768 ? 32767 : short(-32768);
            header->data[(inputOffset_ + f) * 2] = recordValue_;
            header->data[(inputOffset_ + f) * 2 + 1] = recordValue_;
        }
        inputOffset_ += take;
        frames -= take;
        if (inputOffset_ == header->frames) {
            inputQueue_.pop_front();
            inputOffset_ = 0;
            header->done = 1;
            inSink_->HeaderDone();
        }
    }
}

void FakeWaveDevice::Advance(int ticks, bool stalled)
{
    for (int t = 0; t < ticks; ++t) {
        // owed_ keeps the half frame, so ticks play 220, 221, 220, 221 frames, which is 441 every
        // two ticks.
        owed_ += 220.5;
        const int frames = int(owed_);
        owed_ -= frames;
        Play(frames);
        Record(frames);
        // Runs after playing and recording and before the timer, so the callback sees this tick's
        // returned buffers counted.
        if (settle)
            settle();
        // A stalled tick still plays and records, so the queue drains without being refilled.
        if (!stalled && tick_)
            tick_(context_);
    }
}
