/*
 * Drives the demo-song player on a frame clock. block advances an accumulator by clocksPerFrame_
 * each frame and ticks the player when its next event is due. It then swaps out the queued MIDI
 * and records each event with its absolute frame. load and play may run on another thread and hand
 * over to block through atomics.
 */
#include "SongPort.h"

#include "IFileName.h"

SongPort::SongPort(double sampleRate)
    : sampleRate_(sampleRate), player_(IMFPlayer::FromBase(IMFPlayer::New(this))),
      clocksPerFrame_(tempo_ / sampleRate * 0.4)
{
}

bool SongPort::load(const std::string& path)
{
    playing_.store(false);
    player_->AllNotesOff();
    loaded_.store(false);
    EPtr<IFileName> name;
    name->SetFullPath(path.c_str());
    if (!player_->Load(name.Get()))
        return false;
    loaded_.store(true);
    return true;
}

void SongPort::play()
{
    rewindClock_.store(true);
    player_->Stop();
    player_->Locate(0);
    requested_.store(true);
    playing_.store(true);
}

void SongPort::block(int frames)
{
    // A withdrawn play request stops playback at the next block.
    if (!requested_.load())
        playing_.store(false);
    if (rewindClock_.exchange(false))
        accumulator_ = 0.0;
    player_->BeginBlock();
    if (playing_.load())
        for (int f = 0; f < frames; ++f) {
            // At 120 bpm and 48000 Hz each frame adds 120 / 48000 * 0.4 = 0.001 clocks.
            accumulator_ += clocksPerFrame_;
            queue_.SetFrame(f);
            if (player_->NextEventTime() <= accumulator_)
                player_->Tick();
        }
    const VstEvents* bank = queue_.Swap();
    for (int i = 0; i < bank->numEvents; ++i) {
        const auto* m = reinterpret_cast<const VstMidiEvent*>(bank->events[i]);
        const PlayedEvent e {total_ + m->deltaFrames, std::uint8_t(m->midiData[0]), std::uint8_t(m->midiData[1]),
            std::uint8_t(m->midiData[2])};
        events.push_back(e);
        if (sink)
            sink(e, m->deltaFrames);
    }
    total_ += frames;
}

void SongPort::playToEnd(std::int64_t maxFrames, int blockFrames)
{
    const std::int64_t until = total_ + maxFrames;
    while (playing_.load() && total_ < until)
        block(blockFrames);
}

void SongPort::DispatchMidi(int type, int channel, int data1, int data2)
{
    // Type 7 and channels above 2 are dropped; type 1 on channel 2 becomes status 0x92.
    if (type == 7 || channel > 2)
        return;
    queue_.Add(0x80 | ((type & 7) << 4) | channel, data1 & 0x7F, data2 & 0x7F);
}

void SongPort::SetTempo(float bpm)
{
    tempo_ = bpm;
    clocksPerFrame_ = bpm / sampleRate_ * 0.4;
}
