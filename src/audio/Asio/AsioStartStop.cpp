/*
 * OpenAndStart takes a loaded driver to running in steps. It shows a pending load message, creates
 * buffers if there are none, and applies a clock queued by LoadDriver. Then it clears both output
 * halves, starts, and finally reports a buffer failure. StopAndClose and Pause undo these steps.
 * buffersCreated_ and started_ record how far the sequence got, and each message flag is cleared
 * once its message is shown, so it appears only once.
 */
#include "TASIO.h"

#include "src/base/MessageBox.h"

#include <thread>

namespace {

TMessage NoDriverMessage("No ASIO Driver found.");
TMessage NotPresentMessage("Hardware not present or available.");
TMessage InUseMessage("ASIO Driver is in use by another application.");
TMessage InitMessage("Couldn't initialize ASIO.");
TMessage StartMessage("Couldn't start ASIO.");
TMessage TryPreferredMessage("Couldn't create audio buffer.\n   Try preferred Buffersize?");
TMessage BufferMessage("Couldn't create audio buffer.");

}  // namespace

void TASIO::OpenAndStart()
{
    // Input stays disabled unless the start below succeeds.
    SetInputEnabled(0);
    if (noDriverList_) {
        if (noDriverMessagePending_) {
            ShowMessage(NoDriverMessage, 0);
            noDriverMessagePending_ = 0;
        }
        return;
    }
    if (loadMessagePending_) {
        // lastResult_ from LoadDriver picks the message; any other load failure reads as an
        // initialization failure.
        ShowMessage(lastResult_ == asio::kLoadNotPresent ? NotPresentMessage
                : lastResult_ == asio::kLoadInUse        ? InUseMessage
                                                         : InitMessage,
            0);
        loadMessagePending_ = 0;
    }
    if (!loadFailed_) {
        if (!buffersCreated_) {
            const int r = CreateBuffers();
            if (r == asio::kOk) {
                ClearOutputHalf(1);
                buffersCreated_ = 1;
                initMessagePending_ = 0;
                // Saved without the full set: only the driver index and routing, not the buffer
                // size or clock.
                SaveDriverSettings(0);
            } else if (r != kNoActiveChannels) {
                // kNoActiveChannels is not an error: nothing was routed, so no message is queued.
                initMessagePending_ = 1;
            }
        }
        if (!started_ && buffersCreated_) {
            if (pendingClock_ >= 0) {
                const int clock = pendingClock_;
                // Cleared before the call, so a start run from inside SetClockSource does not
                // apply the same clock again.
                pendingClock_ = -1;
                SetClockSource(clock);
            }
            // The rate change above may have run a whole start of its own.
            if (!started_ && buffersCreated_) {
                // Recomputed here because a clock change may have changed the rate factor.
                UpdateBlockSize();
                ClearOutputHalf(0);
                ClearOutputHalf(1);
                if (asio::Library().Start() == asio::kOk) {
                    // 2 keeps the first switches after the start silent while skip_ counts down.
                    skip_.store(2, std::memory_order_release);
                    started_ = 1;
                    SetInputEnabled(1);
                } else {
                    // startMessageAllowed_ is set again only by LoadDriver, so a failing start is
                    // reported once per load.
                    if (startMessageAllowed_) {
                        ShowMessage(StartMessage, 0);
                        startMessageAllowed_ = 0;
                    }
                    // Disposing the buffers makes the next OpenAndStart create them anew.
                    asio::Library().DisposeBuffers();
                    buffersCreated_ = 0;
                    Stop();
                }
            }
        }
        ShowPendingErrors();
    }
}

void TASIO::ShowPendingErrors()
{
    if (!initMessagePending_)
        return;
    initMessagePending_ = 0;
    if (lastResult_ == asio::kNotPresent)
        ShowMessage(NotPresentMessage, 0);
    else if (bufferSize_ != GetPreferredBufferSize()) {
        // A reply of 2 calls SetBufferSize, which stops, takes the preferred size and starts
        // again.
        if (ShowMessage(TryPreferredMessage, 2) == 2)
            SetBufferSize(GetPreferredBufferSize());
    } else
        ShowMessage(BufferMessage, 0);
}

void TASIO::StopAndClose()
{
    // With no driver loaded the flags keep their values.
    if (loadFailed_)
        return;
    if (started_) {
        // skip_ is made negative before Stop, so a switch still in flight leaves its block silent.
        skip_.store(-1, std::memory_order_release);
        asio::Library().Stop();
        started_ = 0;
    }
    if (buffersCreated_) {
        asio::Library().DisposeBuffers();
        buffersCreated_ = 0;
    }
}

void TASIO::Pause()
{
    if (loadFailed_ || !started_)
        return;
    // Unlike StopAndClose, the buffers are kept, so Continue only has to start again.
    skip_.store(-1, std::memory_order_release);
    // A switch that is still running finishes its block meanwhile.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    asio::Library().Stop();
    started_ = 0;
}
