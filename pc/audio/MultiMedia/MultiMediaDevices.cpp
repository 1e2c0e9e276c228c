/*
 * Opens, starts, pauses and closes the sound-card port's devices and their header rings.
 * OpenAndStart starts the thread, waits for it briefly, resets the delay averages, allocates the
 * rings, opens the devices and primes them. Pause closes without freeing the rings and Continue
 * reopens and primes again, while StopAndClose frees the rings and ends the thread. When a device
 * will not open, opening falls back to the previous port pair, then to None.
 */
#include "TMultiMedia.h"
#include "src/base/MessageBox.h"
#include "src/base/Registry.h"

#include <chrono>
#include <cstring>
#include <new>

namespace {

TMessage OutportMessage("Audio outport is in use by another application.");
TMessage InportMessage("Audio inport is in use by another application.");
TMessage DuplexMessage("Soundcard doesn't support full duplex mode.");

// Each header holds kCapacityFrames stereo frames, two samples apiece.
constexpr int kSamplesPerHeader = TMultiMedia::kCapacityFrames * 2;
// A header the device does not hand back within this is given up on.
constexpr auto kHeaderPatience = std::chrono::seconds(2);

}  // namespace

void TMultiMedia::OpenAndStart()
{
    TThread::Start();
    if (IAudioEnsemble* ensemble = GetEnsemble())
        ensemble->SetSampleRate(float(wave::kRate));
    const auto deadline = std::chrono::steady_clock::now() + kHeaderPatience;
    // Ends when the thread reports ready, when it stops running, or after two seconds; the setup
    // below runs in each case.
    while (TThread::IsRunning() && !threadReady_.load(std::memory_order_acquire) &&
        std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    inputLagSum_ = 0;
    inputLagCount_ = 0;
    outputQueueSum_ = 0;
    outputQueueCount_ = 0;
    inputAlwaysOn_ = 0;
    inputOpen_ = outputOpen_ = false;
    // Rings come before the devices, since OpenInput and OpenOutput refuse a direction whose rings
    // are missing.
    AllocateHeaders();
    OpenDevices();
    PrimeAndStart();
}

void TMultiMedia::AllocateHeaders()
{
    for (auto& ring : rings_) {
        // Rings kept by Pause are reused; a ring whose allocation fails stays empty, and its
        // direction will not open.
        if (ring)
            continue;
        ring.reset(new (std::nothrow) HeaderRing);
        if (!ring)
            continue;
        // One zeroed block serves the ring's kRingLength headers; header i starts i *
        // kSamplesPerHeader samples in, so header 3 starts at 3 * kSamplesPerHeader.
        ring->data.reset(new (std::nothrow) std::int16_t[std::size_t(kRingLength) * kSamplesPerHeader]());
        if (!ring->data) {
            ring.reset();
            continue;
        }
        for (int i = 0; i < kRingLength; ++i)
            ring->headers[i].data = ring->data.get() + std::size_t(i) * kSamplesPerHeader;
    }
}

void TMultiMedia::FreeHeaders(int first, int last)
{
    for (int i = first; i <= last; ++i)
        rings_[i].reset();
}

void TMultiMedia::OpenDevices()
{
    closing_.store(false, std::memory_order_release);
    BeforeOpenDevices();
    skip_.store(0, std::memory_order_release);
    UpdateBlockSize();
    // The loop leaves only through a return: a failed pair is replaced by the previous one, and
    // when that fails too, Revert sets both ports to 0, which both opens accept without a device.
    for (;;) {
        // Any non-empty registry string puts input first; a missing value reads as empty, so
        // output comes first.
        const bool inputFirst = std::strlen(ReadRegistryString("MmeInputFirst", "").Text()) > 0;
        if (!inputFirst) {
            if (!OpenOutput()) {
                Revert(OutportMessage);
                continue;
            }
            if (OpenInput())
                return;
            // Output opened but input did not: closing output and trying input alone tells a busy
            // input port apart from a card that cannot run both at once.
            CloseOutput();
            if (!OpenInput())
                Revert(InportMessage);
            else {
                CloseInput();
                Revert(DuplexMessage);
            }
        } else {
            if (!OpenInput()) {
                Revert(InportMessage);
                continue;
            }
            if (OpenOutput())
                return;
            CloseInput();
            if (!OpenOutput())
                Revert(OutportMessage);
            else {
                CloseOutput();
                Revert(DuplexMessage);
            }
        }
    }
}

bool TMultiMedia::Revert(TMessage& message)
{
    if (inPort_ == previousIn_ && outPort_ == previousOut_) {
        // The previous pair fails too: nothing left to offer but None.
        inPort_ = outPort_ = previousIn_ = previousOut_ = 0;
        return false;
    }
    ShowMessage(message, 0);
    inPort_ = previousIn_;
    outPort_ = previousOut_;
    return true;
}

bool TMultiMedia::OpenInput()
{
    // Port 0, or input neither wanted nor kept always on, succeeds without opening anything,
    // leaving inputOpen_ false.
    if (inPort_ == 0 || (!InputWanted() && !inputAlwaysOn_))
        return true;
    if (!rings_[kInShort] || !rings_[kInLong] || !backend_.OpenInput(inputs_[std::size_t(inPort_)].id, &inputSink_))
        return false;
    inputOpen_ = true;
    for (int ring : {kInShort, kInLong})
        for (wave::Header& header : rings_[ring]->headers) {
            header.frames = ring == kInShort ? kShortFrames : kLongFrames;
            // Done 1 marks every header as free, so Retrieve finds nothing outstanding before the
            // device has used any header.
            header.done.store(1, std::memory_order_release);
        }
    return true;
}

bool TMultiMedia::OpenOutput()
{
    if (outPort_ == 0)
        return true;
    const int id = outputs_[std::size_t(outPort_)].id;
    // Ring output writes into the backend's own ring and uses no output headers.
    if (RingOutput()) {
        if (!OpenRing())
            return false;
    } else {
        if (!rings_[kOutShort] || !rings_[kOutLong] || !backend_.OpenOutput(id, &outputSink_))
            return false;
        for (int ring : {kOutShort, kOutLong})
            for (wave::Header& header : rings_[ring]->headers) {
                header.frames = ring == kOutShort ? kShortFrames : kLongFrames;
                header.done.store(1, std::memory_order_release);
            }
    }
    outputOpen_ = true;
    // Clears the start of every header of the open directions, so priming sends silence.
    Silence();
    return true;
}

bool TMultiMedia::OpenRing()
{
    // Room for the longest queue and the pump's window above it, so that a
    // longer play-ahead set while the ring plays still fits.
    return backend_.RingOpen(outputs_[std::size_t(outPort_)].id,
        (kMostMilliseconds / kBlockMilliseconds + kQueueWindow + 2) * kLongFrames, &outputSink_);
}

void TMultiMedia::CloseInput()
{
    if (!inputOpen_)
        return;
    backend_.CloseInput();
    inputOpen_ = false;
}

void TMultiMedia::CloseOutput()
{
    if (!outputOpen_)
        return;
    if (RingOutput())
        backend_.RingClose();
    else
        backend_.CloseOutput();
    outputOpen_ = false;
}

void TMultiMedia::Silence()
{
    for (int ring = 0; ring < kRings; ++ring) {
        // Indices below kOutShort are the input rings.
        const bool open = ring < kOutShort ? inputOpen_ : outputOpen_;
        if (!open || !rings_[ring])
            continue;
        for (wave::Header& header : rings_[ring]->headers)
            std::fill_n(header.data, kClearSamples, std::int16_t(0));
    }
}

void TMultiMedia::PrimeAndStart()
{
    const int playAhead = playAhead_.load(std::memory_order_acquire);
    generation_.fetch_add(1, std::memory_order_acq_rel);
    // That many silent blocks are queued below, so Queued() starts at the play-ahead; with
    // play-ahead 4 and record-ahead 2, inputDone_ is 6 and the first counted block (written 5)
    // adds a lag of 1.
    blocksWritten_.store(playAhead, std::memory_order_release);
    inputDone_.store(playAhead + recordAhead_, std::memory_order_release);
    outputDone_.store(0, std::memory_order_release);
    if (inputOpen_) {
        // The first record-ahead buffers are read before anything recorded.
        converters_.ring.Clear();
        // The converter's ring gets the first record-ahead long input headers, cleared by Silence,
        // and Next makes the first of them the current input.
        for (int i = 0; i < recordAhead_; ++i) {
            wave::Header& header = rings_[kInLong]->headers[i];
            converters_.ring.Push(header.data, header.data + header.frames * 2);
        }
        converters_.input = converters_.inputEnd = nullptr;
        converters_.ring.Next(converters_.input, converters_.inputEnd);
        SetInputEnabled(1);
    }
    if (outputOpen_) {
        if (RingOutput()) {
            // Each locked block may wrap the ring's end, hence the second region.
            for (int i = 0; i < playAhead; ++i) {
                const wave::Regions regions = backend_.RingLock(kLongFrames);
                std::fill_n(regions.first, regions.firstFrames * 2, std::int16_t(0));
                if (regions.second)
                    std::fill_n(regions.second, regions.secondFrames * 2, std::int16_t(0));
                backend_.RingUnlock();
            }
            backend_.RingStart();
        } else {
            // The play-ahead headers are written while output is paused and play from the restart.
            backend_.PauseOutput();
            for (int i = 0; i < playAhead; ++i)
                backend_.WriteOutput(&rings_[kOutLong]->headers[i]);
            backend_.RestartOutput();
        }
    }
    // Input starts only after the output queue is primed.
    if (inputOpen_)
        backend_.StartInput();
    if (outputOpen_)
        StartTimer();
}

void TMultiMedia::StartTimer()
{
    // Each ring's next header; the long rings start past the headers that priming used.
    positions_[kInShort] = 0;
    positions_[kInLong] = recordAhead_;
    positions_[kOutShort] = 0;
    positions_[kOutLong] = playAhead_.load(std::memory_order_acquire);
    firstTick_.store(true, std::memory_order_release);
    // The tick matches the output kind; timerRunning_ keeps whether the backend started the timer,
    // so StopTimer stops only a running one.
    timerRunning_ = backend_.StartTimer(kBlockMilliseconds, RingOutput() ? PumpRingTick : PumpWaveTick, this);
}

void TMultiMedia::StopTimer()
{
    if (timerRunning_)
        backend_.StopTimer();
    timerRunning_ = false;
}

void TMultiMedia::Retrieve(int first, int last, bool release)
{
    // One deadline covers every header of every ring in the call, so the whole wait stays near two
    // seconds.
    const auto deadline = std::chrono::steady_clock::now() + kHeaderPatience;
    for (int ring = first; ring <= last; ++ring) {
        if (!rings_[ring])
            continue;
        for (wave::Header& header : rings_[ring]->headers)
            while (!header.done.load(std::memory_order_acquire) && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (release)
        FreeHeaders(first, last);
}

void TMultiMedia::Close(bool release)
{
    // The timer stops first, so no tick writes a block while the devices are reset.
    if (outputOpen_)
        StopTimer();
    closing_.store(release, std::memory_order_release);
    if (inputOpen_) {
        SetInputEnabled(0);
        backend_.ResetInput();
    }
    Retrieve(kInShort, kInLong, release);
    if (outputOpen_) {
        if (RingOutput())
            backend_.RingStop();
        else
            backend_.ResetOutput();
    }
    Retrieve(kOutShort, kOutLong, release);
}

void TMultiMedia::CloseDevices()
{
    CloseInput();
    CloseOutput();
    PostMessage(kCloseMessage);
}

void TMultiMedia::StopAndClose()
{
    // A stopped port no longer waits for a device that went away: started
    // again, it opens its devices as at any start.
    if (away_) {
        away_ = false;
        if (IAudioEnsemble* ensemble = GetEnsemble())
            ensemble->LeaveSuspend();
    }
    Close(true);
    CloseDevices();
    // The thread gets two seconds to end after the close message, then is stopped with a second
    // two-second wait.
    if (TThread::IsRunning() && Wait(2000) != kEnded)
        StopAndWait(2000);
}

void TMultiMedia::Pause()
{
    // Rings are kept, so Continue reopens and primes without allocating.
    Close(false);
    CloseDevices();
}

void TMultiMedia::Continue()
{
    OpenDevices();
    PrimeAndStart();
}
