/*
 * Routes MIDI into the document's plug-in and out through its driver. DispatchMidi takes each
 * incoming or locally made message, lets the driver's filter drop it, feeds system messages to the
 * clock, and queues it for every manual whose channel matches. The Send family either loops a
 * message back into that dispatch or packs it into a short word for the driver. FeedClock and
 * ReleaseClockPort share clockReaders_, so a port is released only after every clock reading that
 * saw it has ended.
 */
#include "KEnsemble.h"

#include <thread>

namespace {

// Packs status, channel and two data bytes into one word, low byte first: status 0x90, channel 3,
// note 60 and velocity 100 give 0x93 | 0x3C00 | 0x640000 = 0x643C93.
std::uint32_t Pack(int status, int channel, int data1, int data2)
{
    return static_cast<std::uint32_t>(status | (channel & 0x0F) | ((data1 << 8) & 0x7FFF) | ((data2 << 16) & 0x7FFFFF));
}

}  // namespace

void KEnsemble::DispatchMidi(int type, int channel, int data1, int data2)
{
    // Keeps dispatching_ raised for the whole call, early returns included, so anything waiting
    // for it to reach zero also waits for this dispatch.
    struct Counted {
        explicit Counted(std::atomic<int>& count) : count_(count) { ++count_; }
        ~Counted() { --count_; }
        std::atomic<int>& count_;
    } counted(dispatching_);
    IEnsembleMidi* midi = midi_.get();
    IVSTPlug* plugIn = plugIn_.load();
    if (!midi || !plugIn)
        return;
    if (!midi->FilterInput(type, channel, data1, data2))
        return;
    if (type == 7 && !IsSuspended() && clock_)
        FeedClock(channel, data1, data2);
    // Three independent tests: a channel that two manuals share feeds both.
    if (channel == midi->GetUpperChannel())
        plugIn->QueueMidiEvent(type, 0, data1, data2);
    if (channel == midi->GetLowerChannel())
        plugIn->QueueMidiEvent(type, 1, data1, data2);
    if (channel == midi->GetPedalChannel())
        plugIn->QueueMidiEvent(type, 2, data1, data2);
}

void KEnsemble::FeedClock(int channel, int data1, int data2)
{
    // The reader is counted before the port is loaded, so one that got the old port is still
    // counted when ReleaseClockPort checks.
    ++clockReaders_;
    if (IAudioInOut* port = clockPort_.load()) {
        const int position = static_cast<int>(port->GetSamplePosition());
        switch (channel) {
        case 2:
            // Two 7-bit bytes make the position: data1 0 and data2 1 give 128, and times 6 that is
            // 768 clocks.
            clock_->SongPosition(position, ((data2 << 7) + data1) * 6);
            break;
        case 8:
            clock_->Clock(position);
            break;
        case 10:
            clock_->Start(position);
            break;
        default:
            break;
        }
    }
    --clockReaders_;
}

void KEnsemble::ReleaseClockPort()
{
    // The port is cleared first so new readings find none; the loop then waits out the readings
    // already holding it.
    clockPort_.store(nullptr);
    // A reading takes microseconds.
    while (clockReaders_.load() != 0)
        std::this_thread::yield();
}

void KEnsemble::Send(int port, int type, int status, int channel, int data1, int data2)
{
    // A negative port loops the message back into the document's own dispatch instead of sending
    // it to the driver.
    if (port < 0)
        DispatchMidi(type, channel, data1, data2);
    else if (midi_)
        midi_->Send(port, Pack(status, channel, data1, data2));
}

void KEnsemble::SendControlChange(int port, int channel, int controller, int value)
{
    Send(port, 3, 0xB0, channel, controller, value);
}

void KEnsemble::SendProgramChange(int port, int channel, int program)
{
    Send(port, 4, 0xC0, channel, program, 0);
}

void KEnsemble::SendPitchBend(int port, int channel, int lsb, int msb)
{
    Send(port, 6, 0xE0, channel, lsb, msb);
}

void KEnsemble::SendNoteOn(int port, int channel, int note, int velocity)
{
    Send(port, 1, 0x90, channel, note, velocity);
}

void KEnsemble::SendNoteOff(int port, int channel, int note, int velocity)
{
    Send(port, 0, 0x80, channel, note, velocity);
}

void KEnsemble::SendPolyPressure(int port, int channel, int note, int pressure)
{
    Send(port, 2, 0xA0, channel, note, pressure);
}

void KEnsemble::SendChannelPressure(int port, int channel, int pressure)
{
    Send(port, 5, 0xD0, channel, pressure, 0);
}

void KEnsemble::SendShortMessage(int port, std::uint32_t message)
{
    if (midi_)
        midi_->Send(port, message);
}

void KEnsemble::PlayNote(int note, int velocity)
{
    if (!midi_)
        return;
    const int channel = midi_->GetUpperChannel();
    // The upper manual is off.
    if (channel < 0)
        return;
    // Sent out on port 0 and also dispatched, as type 1 like SendNoteOn, so the plug-in plays it
    // too.
    midi_->Send(0, Pack(0x90, channel, note, velocity));
    DispatchMidi(1, channel, note, velocity);
}
