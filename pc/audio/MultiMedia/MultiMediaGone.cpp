#include "TMultiMedia.h"
#include "src/audio/AudioPortFactory.h"
#include "src/base/MessageBox.h"

// A device that goes away under the playing port (its sound server ended or
// restarted, its card was pulled): the port goes down once, says so once,
// and tries the devices of its entries again every second, playing again
// once they open, as the port on a JACK server that comes back does.

namespace {

TMessage GoneMessage("The sound card has gone away: $1 ($2). Its sound comes back once it is there again.");

TGuiPosterSlot poster;

}  // namespace

void SetWaveGuiPoster(TGuiPoster given)
{
    poster.Set(given);
}

void WaveGuiPoll()
{
    if (auto* port = dynamic_cast<TMultiMedia*>(GetCurrentAudioPort()))
        port->PollGui();
}

void TMultiMedia::DoneSink::Gone(const char* why)
{
    port_.goneInput_.store(message_ == kInputDone, std::memory_order_relaxed);
    port_.goneWhy_.store(why, std::memory_order_release);
    poster.Post(0);
}

void TMultiMedia::PollGui()
{
    const char* why = goneWhy_.exchange(nullptr, std::memory_order_acq_rel);
    if (why && !away_) {
        away_ = true;
        // Down before the message, so that nothing runs while it is up: the
        // timer stops, the devices close, and the plug-in's suspend ends the
        // notes held. The tries go on behind the message.
        Suspend();
        poster.Post(kRetryMilliseconds);
        const Entry& entry = goneInput_.load(std::memory_order_relaxed) ? inputs_[std::size_t(inPort_)]
                                                                        : outputs_[std::size_t(outPort_)];
        GoneMessage.SetArg(1, entry.name.c_str());
        GoneMessage.SetArg(2, why);
        ShowMessage(GoneMessage, 0);
        return;
    }
    if (!away_)
        return;
    if (!DevicesBack()) {
        poster.Post(kRetryMilliseconds);
        return;
    }
    away_ = false;
    Resume();
}

bool TMultiMedia::DevicesBack()
{
    if (outPort_ > 0) {
        const bool back = RingOutput() ? OpenRing() : backend_.OpenOutput(outputs_[std::size_t(outPort_)].id, nullptr);
        if (RingOutput())
            backend_.RingClose();
        else
            backend_.CloseOutput();
        if (!back)
            return false;
    }
    if (inPort_ == 0 || (!InputWanted() && !inputAlwaysOn_))
        return true;
    const bool back = backend_.OpenInput(inputs_[std::size_t(inPort_)].id, nullptr);
    backend_.CloseInput();
    return back;
}
