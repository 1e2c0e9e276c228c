/*
 * Derives the song clock's per-frame step and the control tick from the engine rate and tempo, and
 * moves the song position for locate and external sync. RetuneClock and SetTempo both write
 * clocksPerFrame_, which the block reads each frame; SampleRateChanged retunes blocks, converters
 * and clock between a Suspend and a Resume so no block runs meanwhile.
 */
#include "TAudioInOut.h"

namespace {

// 24 MIDI clocks per quarter note, 60 seconds per minute.
constexpr float kClocksPerBeatSecond = 0.4f;
constexpr int kDefaultControlRate = 400;
constexpr float kFallbackRate = 44100.0f;

}  // namespace

void TAudioInOut::RetuneClock()
{
    const float rate = ensemble_ ? ensemble_->GetEffectiveRate() : 0.0f;
    const float secondsPerFrame = rate > 0.0f ? 1.0f / rate : 1.0f / kFallbackRate;
    secondsPerFrame_.store(secondsPerFrame, std::memory_order_relaxed);
    // At 120 BPM and 48000 Hz: 120 × (1/48000) × 0.4 gives 0.001 clocks per frame.
    clocksPerFrame_.store(
        tempo_.load(std::memory_order_relaxed) * secondsPerFrame * kClocksPerBeatSecond, std::memory_order_relaxed);
    // Uses rate itself, not the fallback, so with no ensemble the tick is 0; at 44100 Hz and a
    // control rate of 400, 110.25 truncates to 110.
    samplesPerControlTick_ = int(rate * controlRateReciprocal_);
}

void TAudioInOut::SampleRateChanged()
{
    Suspend();
    UpdateBlockSize();
    SelectConverters();
    RetuneClock();
    loadCount_ = 0;
    if (ensemble_) {
        if (IAudioPlugIn* plugIn = ensemble_->GetPlugIn())
            plugIn->SetSampleRate(ensemble_->GetSampleRate());
        if (IAudioTimeInfo* clock = ensemble_->GetMidiClock())
            clock->SetSampleRate(ensemble_->GetSampleRate());
    }
    Resume();
}

void TAudioInOut::SetControlRate(int rate)
{
    if (rate <= 0)
        rate = kDefaultControlRate;
    controlRate_ = rate;
    controlRateReciprocal_ = 1.0f / float(rate);
    if (ensemble_)
        samplesPerControlTick_ = int(ensemble_->GetEffectiveRate() * controlRateReciprocal_);
}

// Also called by the player on the real-time side for each tempo entry.
void TAudioInOut::SetTempo(float bpm)
{
    tempo_.store(bpm, std::memory_order_relaxed);
    // Uses the seconds per frame from the last RetuneClock, or the initial value before any has
    // run.
    clocksPerFrame_.store(
        secondsPerFrame_.load(std::memory_order_relaxed) * bpm * kClocksPerBeatSecond, std::memory_order_relaxed);
    ClockChanged();
}

void TAudioInOut::SetExternalSync(int on)
{
    externalSync_ = on;
    if (on) {
        clockFraction_.store(1.0f, std::memory_order_relaxed);
        clock_.store(songPosition_.load(std::memory_order_relaxed) + 1.0, std::memory_order_relaxed);
    }
    ClockChanged();
}

void TAudioInOut::AdvanceClock()
{
    const float position = songPosition_.load(std::memory_order_relaxed) + 1.0f;
    songPosition_.store(position, std::memory_order_relaxed);
    clock_.store(double(position) + clockFraction_.load(std::memory_order_relaxed), std::memory_order_relaxed);
}

void TAudioInOut::Locate(int position)
{
    clockFraction_.store(1.0f, std::memory_order_relaxed);
    // One below position, so the next AdvanceClock lands on it: Locate(96) gives song position 95
    // and clock 96; AdvanceClock then gives 96 and 97.
    songPosition_.store(float(position - 1), std::memory_order_relaxed);
    clock_.store(double(position), std::memory_order_relaxed);
    if (!ensemble_)
        return;
    if (IAudioSongPlayer* player = ensemble_->GetMidiPlayer()) {
        player->Stop();
        player->Locate(position);
    }
}
