/*
 * Plays the host's MIDI events on the organ during the audio thread's turn. processEvents keeps
 * the block's event list only while the organ runs. findNextMidiEvent leaves eventIndex and
 * nextEventFrame on the next MIDI event. dispatchEventsUntil plays events up to a frame, while
 * takeSilentEvents consumes only those that takeIfSilent can take without playing them. handleMidi
 * routes channels up to the pedal by status, after lower and pedal controllers are mapped to their
 * own drawbars.
 */
#include "Q9.h"

#include "Q9EngineTurn.h"
#include "Q9ParameterTable.h"
#include "Q9Program.h"
#include "Q9Vst/Q9Audio/Q9AudioData.h"

#include <algorithm>
#include <bit>
#include <cstdint>

namespace {

enum Status { kNoteOff = 0x80, kNoteOn = 0x90, kControlChange = 0xB0, kProgramChange = 0xC0 };

constexpr int kHoldPedal = 64;
constexpr int kAllSoundOff = 120;
constexpr int kFirstAllNotesOff = 123;
constexpr int kVolumeController = 7;
constexpr int kSwitchOn = 64;
constexpr int kTonewheelPositions = 60;
constexpr int kLastProgram = Q9Program::kProgramCount - 1;

constexpr float kControllerScale = 1.0f / 127.0f;
static_assert(std::bit_cast<std::uint32_t>(kControllerScale) == 0x3C010204);

// What a program change on the lower and the pedal channel takes over.
constexpr int kLowerDrawbars[] = {6, 7, 8, 9, 10, 11, 12, 13, 14};
using q9param::kLowerVibrato;
constexpr int kPedalDrawbars[] = {0, 1, 2, 3, 4, 5};

// The lower and pedal channels move their own drawbars with the upper
// channel's drawbar controllers.
int channelController(int channel, int controller)
{
    // Lower 20..28 become 32..40 and lower 31 becomes 30. Pedal 20..25 become 41..46, so pedal 22
    // gives 43.
    if (channel == Q9AudioData::kLower) {
        if (controller >= 20 && controller <= 28)
            return controller + 12;
        if (controller == 31)
            return 30;
    }
    if (channel == Q9AudioData::kPedal && controller >= 20 && controller <= 25)
        return controller + 21;
    return controller;
}

}  // namespace

VstInt32 Q9::processEvents(VstEvents* events)
{
    Q9EngineTurn turn(engineHolder, active, Q9EngineTurn::kAudio);
    // A suspended or silent organ plays nothing, and its settings belong to
    // the thread that changes them then.
    const bool running = turn && audioData && active.load(std::memory_order_acquire) != 0 &&
        !rateRefused.load(std::memory_order_acquire);
    // When the organ is not running, the list is not kept, so findNextMidiEvent finds nothing and
    // no event of this call is played.
    hostEvents = running ? events : nullptr;
    hostEventsSuspension = suspensions.load(std::memory_order_acquire);
    eventIndex = 0;
    // Events at frame 0, or earlier, are played at once. Later ones stay pending at eventIndex and
    // nextEventFrame.
    if (findNextMidiEvent() == 0)
        dispatchEventsUntil(0);
    if (running)
        keyDisplay.send();
    return 1;
}

int Q9::findNextMidiEvent()
{
    const int count = hostEvents ? hostEvents->numEvents : 0;
    // Skips empty slots and events that are not MIDI, leaving eventIndex on the first MIDI event.
    for (; eventIndex < count; ++eventIndex) {
        const VstEvent* event = hostEvents->events[eventIndex];
        if (event && event->type == kVstMidiType) {
            eventPending = 1;
            // An event before the block's start is played at its start.
            nextEventFrame = std::max(event->deltaFrames, 0);
            return nextEventFrame;
        }
    }
    eventPending = 0;
    nextEventFrame = kNoEventFrame;
    return nextEventFrame;
}

void Q9::dispatchEventsUntil(int frame)
{
    // A pending event always means hostEvents and eventIndex point at a MIDI event. Events at
    // frames 0, 0 and 32 with frame 0 play the first two and stop before 32, rebuilding the audio
    // data once for the batch rather than once per event.
    while (eventPending != 0) {
        const auto* event = reinterpret_cast<const VstMidiEvent*>(hostEvents->events[eventIndex]);
        handleMidi(
            static_cast<unsigned char>(event->midiData[0]), event->midiData[1] & 0x7F, event->midiData[2] & 0x7F);
        ++eventIndex;
        findNextMidiEvent();
        if (frame < nextEventFrame) {
            audioData->rebuildIfDirty();
            return;
        }
    }
}

void Q9::takeSilentEvents()
{
    // Consumes events from the front of the list and stops at the first one takeIfSilent refuses,
    // which stays pending.
    while (eventPending != 0) {
        const auto* event = reinterpret_cast<const VstMidiEvent*>(hostEvents->events[eventIndex]);
        if (!takeIfSilent(
                static_cast<unsigned char>(event->midiData[0]), event->midiData[1] & 0x7F, event->midiData[2] & 0x7F))
            return;
        ++eventIndex;
        findNextMidiEvent();
    }
}

bool Q9::takeIfSilent(int status, int data1, int data2)
{
    const int channel = status & 0x0F;
    // Channels past the pedal, and statuses the organ ignores, count as taken, since handleMidi
    // would drop them too.
    if (channel > Q9AudioData::kPedal)
        return true;
    switch (status & 0xF0) {
    case kNoteOff:
        return holdRelease(data1, channel);
    case kNoteOn:
        return data2 == 0 && holdRelease(data1, channel);
    case kControlChange:
        // Only a hold-pedal press (value 64 or more) is taken here. Any other controller must wait
        // until it can be played.
        if (data1 != kHoldPedal || data2 < kSwitchOn)
            return false;
        holdPedal(data2, channel);
        return true;
    case kProgramChange:
        return false;
    default:
        return true;
    }
}

void Q9::handleMidi(int status, int data1, int data2)
{
    const int channel = status & 0x0F;
    if (!audioData || channel > Q9AudioData::kPedal)
        return;
    switch (status & 0xF0) {
    case kNoteOff:
        noteEvent(data1, 0, channel);
        break;
    case kNoteOn:
        noteEvent(data1, data2, channel);
        break;
    case kControlChange:
        controlChange(channel, data1, data2);
        break;
    case kProgramChange:
        programChange(channel, data1);
        break;
    default:
        break;
    }
}

void Q9::controlChange(int channel, int controller, int value)
{
    if (controller == kHoldPedal) {
        holdPedal(value, channel);
        return;
    }
    if (controller == kAllSoundOff) {
        allSoundOff();
        return;
    }
    // Controllers 123 to 127 all act as all notes off.
    if (controller >= kFirstAllNotesOff) {
        allNotesOff();
        return;
    }
    controller = channelController(channel, controller);
    // Volume follows only the upper channel. Controller 7 from the lower or pedal channel is
    // dropped.
    if (controller == kVolumeController && channel != Q9AudioData::kUpper)
        return;
    const Q9ControllerTarget target = q9ControllerTarget(controller);
    switch (target.kind) {
    case Q9ControllerTarget::kContinuous:
        // Scales 0..127 to 0..1, so value 64 gives about 0.504.
        setParameter(target.parameter, float(value) * kControllerScale);
        break;
    case Q9ControllerTarget::kSwitch:
        setParameter(target.parameter, value >= kSwitchOn ? 1.0f : 0.0f);
        break;
    case Q9ControllerTarget::kTonewheelSet:
        // Positions 60 and above are ignored. A valid position silences every note before the new
        // set is requested.
        if (value < kTonewheelPositions) {
            allNotesOff();
            tonewheelRequests.post(value);
        }
        break;
    case Q9ControllerTarget::kNone:
        break;
    }
}

void Q9::allSoundOff()
{
    allNotesOff();
    audioData->resetForSuspend();
    audioData->rebuildIfDirty();
}

void Q9::programChange(int channel, int program)
{
    if (!programs)
        return;
    // Program numbers past the last one are clamped to it, so every data byte recalls some
    // program.
    program = std::clamp(program, 0, kLastProgram);
    const Q9Program& recalled = programs[program];
    // The upper channel recalls the whole program. The lower channel takes only its drawbars and
    // vibrato and marks the preset key. The pedal channel takes only its drawbars.
    if (channel == Q9AudioData::kUpper) {
        selectProgram(program, false);
    } else if (channel == Q9AudioData::kLower) {
        for (int i : kLowerDrawbars)
            setParameter(i, recalled.value(i));
        setParameter(kLowerVibrato, recalled.value(kLowerVibrato));
        markPresetKey(program, 0);
    } else {
        for (int i : kPedalDrawbars)
            setParameter(i, recalled.value(i));
    }
}

// Worker thread: the set that stands at this position of the tonewheel menu.
// The worker runs until the organ's own destructor stops it, after the
// editor's part of the object has gone: it makes no virtual call.
void Q9::loadTonewheelSetAt(int position)
{
    if (!audioData)
        return;
    audioData->loadTonewheelSet(Q9::tonewheelIdAt(position));
    requestEditorRefresh(kMenusStale);
}
