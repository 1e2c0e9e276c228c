/*
 * Turns queued MIDI into the VST event block handed to the host. queueMidiOut limits the data
 * bytes and pushes onto midiOut, and controllerDump uses it to queue one control change per
 * parameter. sendQueuedMidi drains as many messages as fit into the preallocated outgoingEvents,
 * links each into outgoingBlock, and sends the block only when it holds at least one event.
 */
#include "Q9.h"

#include <algorithm>

#include "Q9MidiValue.h"
#include "Q9ParameterTable.h"

namespace {

// byteSize counts the record after its first two fields.
constexpr VstInt32 kMidiEventByteSize = 24;

std::uint8_t dataByte(int value)
{
    // Keeps the top bit clear so a data byte never reads as a status byte: 200 becomes 127 and -5
    // becomes 0.
    return static_cast<std::uint8_t>(std::clamp(value, 0, 127));
}

}  // namespace

void Q9::queueMidiOut(int status, int data1, int data2)
{
    // The status byte is truncated, not limited. When the queue is full the message is dropped.
    midiOut.push({static_cast<std::uint8_t>(status), dataByte(data1), dataByte(data2)});
}

void Q9::controllerDump()
{
    for (int i = 0; i < kParameterCount; ++i)
        queueMidiOut(0xB0, q9OutController(i), q9MidiValue(i, getParameter(i)));
}

void Q9::sendQueuedMidi()
{
    int count = 0;
    Q9MidiOutQueue::Message message;
    // The room check comes before pop, so no message is taken from the queue without a slot to
    // hold it.
    while (count < kOutgoingEvents && midiOut.pop(message)) {
        VstMidiEvent& event = outgoingEvents[count];
        // Clears every field left over from the previous block before the new one is filled in.
        event = VstMidiEvent {};
        event.type = kVstMidiType;
        event.byteSize = kMidiEventByteSize;
        event.midiData[0] = static_cast<char>(message.status);
        event.midiData[1] = static_cast<char>(message.data1);
        event.midiData[2] = static_cast<char>(message.data2);
        outgoingBlock.events[count] = reinterpret_cast<VstEvent*>(&event);
        ++count;
    }
    if (count == 0)
        return;
    outgoingBlock.numEvents = count;
    outgoingBlock.reserved = 0;
    outgoingBlock.events[count] = nullptr;
    sendVstEventsToHost(outgoingBlock.asVstEvents());
}
