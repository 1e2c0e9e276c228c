// Stands in for the audio port, the document and the host around the
// demo-song player, as the audio block drives it: per frame the song clock
// advances, the event frame is set and the player ticks when it is due. The
// MIDI it dispatches passes the document's channel filter (the three manual
// channels) into the host's event queue, whose banks are read back at the
// end of each block with their frames, as the plug-in receives them. As in the host, the
// host-side calls (load, play, the player's GUI operations) may come from
// another thread than the blocks.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "EPtr.h"
#include "EventQueue.h"
#include "IMFPlayer.h"

struct PlayedEvent {
    std::int64_t frame;  // absolute: frames before its block + its deltaFrames
    int status;
    int data1;
    int data2;
};

class SongPort : public IMFPlayerPeer {
public:
    explicit SongPort(double sampleRate = 48000.0);

    IMFPlayer& player() { return *player_.Get(); }

    // As the host's Demo Song commands do: load (answers Load's answer;
    // marks the song loaded only then), start playing from the top.
    bool load(const std::string& path);
    void play();
    // The host's loaded flag, for a host that sets it whatever Load answered.
    void setLoaded(bool loaded) { loaded_.store(loaded); }
    // The player's end of song (or the host's Play command) stops it; the
    // host's timer clears the playing flag at the next block.
    bool playing() const { return playing_.load(); }

    // One audio block of n frames.
    void block(int frames);
    // Blocks of blockFrames until the song stops or maxFrames have passed.
    void playToEnd(std::int64_t maxFrames, int blockFrames = 256);

    std::int64_t frames() const { return total_; }
    float tempo() const { return tempo_; }
    // Every event the plug-in received, and where each goes (with its
    // frame in the block) at the end of its block.
    std::vector<PlayedEvent> events;
    std::function<void(const PlayedEvent&, int frameInBlock)> sink;

    void DispatchMidi(int type, int channel, int data1, int data2) override;
    void SetTempo(float bpm) override;
    int IsMidiFilePlaying() override { return playing_.load() ? 1 : 0; }
    int IsMidiFileLoaded() override { return loaded_.load() ? 1 : 0; }
    void SetPlayRequested(int value) override { requested_.store(value != 0); }

private:
    double sampleRate_;
    EPtr<IMFPlayer> player_;
    std::atomic<bool> loaded_ {false};
    std::atomic<bool> playing_ {false};
    std::atomic<bool> requested_ {false};
    // The port's Locate(0): its clock starts again at the next block.
    std::atomic<bool> rewindClock_ {false};
    float tempo_ = 120.0f;
    double clocksPerFrame_;
    double accumulator_ = 0.0;
    std::int64_t total_ = 0;
    TEventQueue queue_;
};
