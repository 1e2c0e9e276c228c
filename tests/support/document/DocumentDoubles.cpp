/*
 * Implements the logging doubles that a document's parts are made of in tests. Each call the code
 * under test makes on the plug-in, MIDI driver, clock or host appends a line to one shared
 * TPartsLog, so a test reads back which calls came and in what order. TDocumentRig::Parts hands
 * out factories that build the doubles when the document asks and keep pointers to the newest
 * ones, so a test can set or inspect them after they are made.
 */
#include "DocumentDoubles.h"

#include "ErrorScheme.h"
#include "FoundationMessages.h"
#include "IFileName.h"

#include <cstdio>

void TPartsLog::Add(std::string entry)
{
    std::lock_guard<std::mutex> hold(lock_);
    entries_.push_back(std::move(entry));
}

std::vector<std::string> TPartsLog::Entries() const
{
    std::lock_guard<std::mutex> hold(lock_);
    return entries_;
}

void TPartsLog::Clear()
{
    std::lock_guard<std::mutex> hold(lock_);
    entries_.clear();
}

void TPlugInDouble::SetSampleRate(float rate)
{
    log_.Add("plug-in rate " + std::to_string(static_cast<int>(rate)));
}

void TPlugInDouble::QueueMidiEvent(int type, int manual, int data1, int data2)
{
    // The status byte keeps 0x80 set, puts type's low three bits in bits 4 to 6 and manual's low
    // four bits below them. For example, type 1 and manual 2 give 0x80 | 0x10 | 0x02 = 0x92, and
    // both data bytes are cut to seven bits. The event is queued even when quiet turns the log
    // line off.
    queue_.Add(0x80 | ((type & 7) << 4) | (manual & 0x0F), data1 & 0x7F, data2 & 0x7F);
    if (!quiet)
        log_.Add("queue " + std::to_string(type) + " " + std::to_string(manual) + " " + std::to_string(data1) + " " +
            std::to_string(data2));
}

void TPlugInDouble::FlushEvents()
{
    // Swap hands over the events queued since the last swap, and flushed adds up their count.
    flushed += queue_.Swap()->numEvents;
}

int TPlugInDouble::GetChunk(void** data, bool)
{
    *data = chunk.empty() ? nullptr : chunk.data();
    // The pointer aims into chunk and is only good until chunk is changed; an empty chunk answers
    // nullptr and size 0.
    return static_cast<int>(chunk.size());
}

int TPlugInDouble::SetChunk(void* data, int size, bool)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    // The bytes are kept even when acceptsChunk is off, so a test can see what a refusing plug-in
    // was given.
    chunk.assign(bytes, bytes + size);
    log_.Add("plug-in chunk " + std::to_string(size));
    return acceptsChunk ? 1 : 0;
}

bool TPlugInDouble::VendorSpecific(int index, void*, VstIntPtr)
{
    log_.Add("plug-in vendor " + std::to_string(index));
    return true;
}

void TPlugInDouble::EditKeyDown(int character, int virtualKey, int modifiers)
{
    log_.Add(
        "edit key " + std::to_string(character) + " " + std::to_string(virtualKey) + " " + std::to_string(modifiers));
}

void TMidiDouble::Send(int port, std::uint32_t message)
{
    if (quiet)
        return;
    char text[40];
    // The message is padded to six hex digits, so 0x903C64 on port 0 logs as "send 0 903C64".
    std::snprintf(text, sizeof text, "send %d %06X", port, message);
    log_.Add(text);
}

int TMidiDouble::GetKind()
{
    log_.Add("driver kind");
    return 0;
}

void TClockDouble::SetSampleRate(float rate)
{
    log_.Add("clock rate " + std::to_string(static_cast<int>(rate)));
}

void TClockDouble::SongPosition(int samplePosition, int clocks)
{
    log_.Add("clock song position " + std::to_string(samplePosition) + " " + std::to_string(clocks));
}

void TClockDouble::Clock(int samplePosition)
{
    log_.Add("clock tick " + std::to_string(samplePosition));
}

void TClockDouble::Start(int samplePosition)
{
    log_.Add("clock start " + std::to_string(samplePosition));
}

void THostDouble::SaveSession(IFileName* file)
{
    TStr path;
    file->GetFullPath(path);
    log_.Add(std::string("save session ") + path.Text());
    // The save is logged before the error is raised, so the log shows a failed attempt too.
    if (failSave) {
        FileOpenMessage.SetArg(1, path);
        RaiseError(FileOpenMessage);
    }
}

TDocumentRig::TDocumentRig(bool loaded) : loaded(loaded) { }

KEnsembleParts TDocumentRig::Parts()
{
    KEnsembleParts parts;
    // Each call makes a new plug-in and repoints plugIn at it, so only the newest is reachable
    // from the rig. acceptsChunk is copied at that moment, and a later change of the rig's field
    // leaves plug-ins already made as they are.
    parts.makePlugIn = [this](IVSTPlugOwner*) {
        plugIn = new TPlugInDouble(log, loaded);
        plugIn->acceptsChunk = acceptsChunk;
        return plugIn;
    };
    parts.makeMidiDriver = [this](KEnsemble*) { return midi = new TMidiDouble(log); };
    parts.makePlayer = [this](KEnsemble*) { return player = new TPlayerDouble(log); };
    parts.makeClock = [this] { return clock = new TClockDouble(log); };
    return parts;
}
