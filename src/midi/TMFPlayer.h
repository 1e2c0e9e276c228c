#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "IMFPlayer.h"
#include "MidiSong.h"
#include "src/base/TMessage.h"

extern TMessage NotMidiFileMessage;  // "Not a Standard Midi File"
extern TMessage MidiNoMemoryMessage;  // "Not enough memory"
extern TMessage MidiReadErrorMessage;  // "Error while reading midi file $1:"

class TMFPlayer : public TBase, public IMFPlayer {
public:
    explicit TMFPlayer(IMFPlayerPeer* peer) : peer_(peer) { }
    ~TMFPlayer() noexcept(false) override;

    bool Load(IFileName* name) override;
    void Stop() override { stopRequest_.store(true); }
    void AllNotesOff() override { notesOffRequest_.store(true); }
    void Locate(int position) override;
    int GetLoop() override { return loop_.load(); }
    int SetLoop(int value) override;
    int GetIgnoreTempo() override { return ignoreTempo_.load(); }
    void SetIgnoreTempo(int value) override { ignoreTempo_.store(value); }

    void BeginBlock() override;
    double NextEventTime() override { return nextEventTime_; }
    void Tick() override;

    static constexpr int kSoundingSlots = 32;

private:
    // Hands a song to the audio side; frees the songs the audio side has let
    // go of.
    bool Publish(TMidiSong* song);
    void TakePublishedSong();
    // Audio side.
    void NextEvent();
    void EmitDue();
    void ApplyTempo(float bpm);
    // The song's start tempo: its tick-0 tempo comes with the first tick;
    // without one the song plays at 120.
    void StartTempo(std::int32_t tick, std::size_t index);
    void ResetCursors();
    void Rewind();
    // The song is over: the host stops calling the player.
    void End();
    void StopNow();
    void LocateNow(int position);
    void AllNotesOffNow();
    void Remember(const MidiFileEvent& e);

    IMFPlayerPeer* peer_;

    // GUI to audio: the next song. Audio to GUI: the generation of the song
    // it plays; it never touches an older one again.
    std::atomic<TMidiSong*> pending_ {nullptr};
    std::atomic<std::uint64_t> inUse_ {0};
    // GUI side: every song handed over and not yet freed, and the last
    // generation given.
    std::vector<TMidiSong*> published_;
    std::uint64_t generation_ = 0;
    std::atomic<bool> stopRequest_ {false};
    std::atomic<bool> notesOffRequest_ {false};
    static constexpr int kNoLocate = -1;
    std::atomic<int> locateRequest_ {kNoLocate};
    std::atomic<int> loop_ {0};
    std::atomic<int> ignoreTempo_ {0};
    // Passes completed since the last locate, as the GUI side may ask.
    std::atomic<int> passes_ {0};

    // Audio side only.
    TMidiSong* song_ = nullptr;
    int loopCounter_ = 0;
    std::int32_t currentTick_ = 0;
    std::size_t tempoIndex_ = 0;
    double nextEventTime_ = 0.0;
    MidiFileEvent sounding_[kSoundingSlots] = {};
};
