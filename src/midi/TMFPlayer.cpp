/*
 * Plays a loaded song on the audio side, while the GUI side only posts requests in atomics that
 * BeginBlock applies at the start of each block. Tick plays everything due at currentTick_.
 * NextEvent then takes the nearest later tick among the next tempo, each track's cursor and the
 * song length, and turns it into nextEventTime_ through clocksPerTick. Notes switched on are kept
 * in sounding_ so they can be switched off again.
 */
#include "TMFPlayer.h"

#include <algorithm>
#include <limits>

#include "src/base/Factory.h"

namespace {

constexpr float kDefaultTempo = 120.0f;
constexpr double kNever = std::numeric_limits<double>::infinity();

}  // namespace

IBase* IMFPlayer::New(IMFPlayerPeer* peer)
{
    return NewObject<TMFPlayer>(peer);
}

IMFPlayer* IMFPlayer::FromBase(IBase* base)
{
    return FromBaseCast<IMFPlayer>(base);
}

// The audio side has stopped for good by now (the document stops its port
// before it deletes the player).
TMFPlayer::~TMFPlayer() noexcept(false)
{
    for (TMidiSong* song : published_)
        delete song;
}

void TMFPlayer::Locate(int position)
{
    // Clamped at 0, so a request can never equal kNoLocate (-1), which BeginBlock reads as no
    // request.
    locateRequest_.store(std::max(position, 0));
}

int TMFPlayer::SetLoop(int value)
{
    loop_.store(value);
    // Reports whether a pass completed since the count was last cleared, then clears it;
    // loopCounter_ is left alone, so Tick stores the following count from it.
    return passes_.exchange(0) != 0 ? 1 : 0;
}

void TMFPlayer::BeginBlock()
{
    // The new song is taken first so the requests below act on it; a locate runs after a stop, so
    // with both in one block the song ends up located rather than resting.
    TakePublishedSong();
    if (notesOffRequest_.exchange(false))
        AllNotesOffNow();
    if (stopRequest_.exchange(false))
        StopNow();
    const int position = locateRequest_.exchange(kNoLocate);
    if (position != kNoLocate)
        LocateNow(position);
}

void TMFPlayer::TakePublishedSong()
{
    TMidiSong* next = pending_.exchange(nullptr);
    if (!next)
        return;
    AllNotesOffNow();
    song_ = next;
    inUse_.store(next->generation);
    loopCounter_ = 0;
    passes_.store(0);
    currentTick_ = 0;
    tempoIndex_ = 0;
    nextEventTime_ = 0.0;
    ResetCursors();
}

void TMFPlayer::ResetCursors()
{
    if (!song_)
        return;
    for (std::size_t i = 0; i < song_->tracks.size(); ++i)
        song_->cursors[i] = song_->tracks[i].first;
}

void TMFPlayer::ApplyTempo(float bpm)
{
    if (!ignoreTempo_.load())
        peer_->SetTempo(bpm);
}

void TMFPlayer::StartTempo(std::int32_t tick, std::size_t index)
{
    const auto& tempos = song_->tempos;
    // index is the first tempo at or after tick, so the one before it is in force and one exactly
    // at tick comes with that tick: with tempos at 0 and 480, locating to 600 applies the tempo of
    // 480, and locating to 480 applies that of 0.
    if (index > 0)
        ApplyTempo(tempos[index - 1].bpm);
    else if (tempos.empty() || tempos[0].tick != tick)
        ApplyTempo(kDefaultTempo);
}

void TMFPlayer::Tick()
{
    if (!peer_->IsMidiFilePlaying() || !peer_->IsMidiFileLoaded())
        return;
    // An empty song (after a failed load) ends at once.
    if (!song_ || song_->tracks.empty()) {
        End();
        return;
    }
    // Everything at currentTick_ is played before the end test, including events at the length
    // itself.
    EmitDue();
    // The end is tested for the tick just played, so that the song's last
    // events (its final note-offs) still sound.
    if (currentTick_ < song_->length) {
        NextEvent();
        return;
    }
    if (loop_.load()) {
        passes_.store(++loopCounter_);
        Rewind();
        NextEvent();
    } else {
        End();
    }
}

void TMFPlayer::End()
{
    AllNotesOffNow();
    nextEventTime_ = kNever;
    peer_->SetPlayRequested(0);
}

void TMFPlayer::EmitDue()
{
    auto& tempos = song_->tempos;
    for (; tempoIndex_ < tempos.size() && tempos[tempoIndex_].tick <= currentTick_; ++tempoIndex_)
        ApplyTempo(tempos[tempoIndex_].bpm);
    for (std::size_t t = 0; t < song_->tracks.size(); ++t) {
        std::int32_t& cursor = song_->cursors[t];
        const std::int32_t end = song_->tracks[t].end;
        for (; cursor < end && song_->events[cursor].tick <= currentTick_; ++cursor) {
            const MidiFileEvent& e = song_->events[cursor];
            // The high nibble minus 8 gives the type and the low nibble the channel: status 0x93
            // is type 1 on channel 3.
            peer_->DispatchMidi((e.status >> 4) & 7, e.status & 0x0F, e.data1, e.data2);
            Remember(e);
        }
    }
}

void TMFPlayer::Remember(const MidiFileEvent& e)
{
    const int type = (e.status >> 4) & 7;
    const int channel = e.status & 0x0F;
    if (type != 0 && type != 1)
        return;
    // A note-on with velocity above 0 takes the first free slot (data2 0 marks a free one); with
    // all kSoundingSlots in use it is not remembered.
    if (type == 1 && e.data2 > 0) {
        for (MidiFileEvent& slot : sounding_)
            if (slot.data2 == 0) {
                slot = e;
                return;
            }
        return;
    }
    // A note-off, or a note-on with velocity 0, frees only the first slot with the same channel
    // and key.
    for (MidiFileEvent& slot : sounding_)
        if (slot.data2 != 0 && (slot.status & 0x0F) == channel && slot.data1 == e.data1) {
            slot.data2 = 0;
            return;
        }
}

void TMFPlayer::NextEvent()
{
    if (!song_ || !peer_->IsMidiFilePlaying() || !peer_->IsMidiFileLoaded())
        return;
    // Starting from the length means that with no tempo or event left, the next tick is the end,
    // where Tick loops or ends.
    std::int32_t t = song_->length;
    if (tempoIndex_ < song_->tempos.size())
        t = std::min(t, song_->tempos[tempoIndex_].tick);
    for (std::size_t i = 0; i < song_->tracks.size(); ++i)
        if (song_->cursors[i] < song_->tracks[i].end)
            t = std::min(t, song_->events[song_->cursors[i]].tick);
    currentTick_ = t;
    // Every pass lies on one time line: the port's clock runs on.
    nextEventTime_ = (double(t) + double(song_->length) * loopCounter_) * song_->clocksPerTick;
}

void TMFPlayer::AllNotesOffNow()
{
    for (MidiFileEvent& slot : sounding_)
        if (slot.data2 != 0) {
            peer_->DispatchMidi(0, slot.status & 0x0F, slot.data1, 0);
            slot.data2 = 0;
        }
}

void TMFPlayer::Rewind()
{
    AllNotesOffNow();
    currentTick_ = 0;
    tempoIndex_ = 0;
    ResetCursors();
    StartTempo(0, 0);
}

// A stopped song rests until it is located again.
void TMFPlayer::StopNow()
{
    nextEventTime_ = kNever;
    currentTick_ = 0;
    tempoIndex_ = 0;
    ResetCursors();
    AllNotesOffNow();
}

void TMFPlayer::LocateNow(int position)
{
    nextEventTime_ = position;
    if (!song_ || song_->tracks.empty())
        return;
    // position is scaled by division / 96, or by 1 / (4 * clocksPerTick) for SMPTE: with division
    // 480, position 96 gives tick 480.
    const std::int64_t scaled = song_->smpte ? std::int64_t(position / (4.0 * song_->clocksPerTick))
                                             : std::int64_t(position) * song_->division / 96;
    // With length 1920 and tick 4000, loopCounter_ is 2; looping plays tick 160 of that pass,
    // otherwise tick 4000 lies past the end and the next Tick ends the song.
    loopCounter_ = int(scaled / song_->length);
    std::int64_t tick = scaled;
    if (loop_.load())
        tick %= song_->length;
    currentTick_ = std::int32_t(std::min<std::int64_t>(tick, std::numeric_limits<std::int32_t>::max()));
    passes_.store(loopCounter_);
    for (std::size_t i = 0; i < song_->tracks.size(); ++i) {
        const auto first = song_->events.begin() + song_->tracks[i].first;
        const auto end = song_->events.begin() + song_->tracks[i].end;
        const auto at = std::lower_bound(
            first, end, currentTick_, [](const MidiFileEvent& e, std::int32_t tick) { return e.tick < tick; });
        song_->cursors[i] = std::int32_t(at - song_->events.begin());
    }
    const auto& tempos = song_->tempos;
    tempoIndex_ = std::size_t(std::lower_bound(tempos.begin(), tempos.end(), currentTick_,
                                  [](const MidiFileTempo& e, std::int32_t tick) { return e.tick < tick; }) -
        tempos.begin());
    StartTempo(currentTick_, tempoIndex_);
}
