/*
 * Wraps the machine's MIDI driver and gates what its thread delivers: open_ decides whether a
 * message reaches the document, and dispatching_ counts dispatches under way so that Suspend can
 * wait them out.
 */
#include "TEnsembleMidi.h"

#include "KEnsemble.h"
#include "src/base/OutOfMemory.h"
#include "src/midi/TMidiInOut.h"

#include <new>
#include <thread>

TEnsembleMidi* TEnsembleMidi::Create(KEnsemble& document)
{
    auto* midi = new (std::nothrow) TEnsembleMidi(document);
    if (!midi) {
        ReportOutOfMemory();
        return nullptr;
    }
    // The driver gets this object as its dispatch target, so it may deliver before Resume; open_
    // holds those messages back.
    midi->driver_.Reset(CreateMidiDriver(midi));
    if (!midi->driver_.Get()) {
        delete midi;
        return nullptr;
    }
    return midi;
}

void TEnsembleMidi::Resume()
{
    driver_->Resume();
    open_.store(true);
}

void TEnsembleMidi::Suspend()
{
    driver_->Suspend();
    open_.store(false);
    // A message is handed on in microseconds: the wait is that short.
    while (dispatching_.load() != 0)
        std::this_thread::yield();
}

void TEnsembleMidi::CloseAll()
{
    // Every driver of the host is one of the shared base's.
    if (auto* driver = dynamic_cast<TMidiInOut*>(driver_.Get()))
        driver->CloseAll();
}

void TEnsembleMidi::Reopen()
{
    if (auto* driver = dynamic_cast<TMidiInOut*>(driver_.Get()))
        driver->Reopen();
}

void TEnsembleMidi::DispatchMidi(int type, int channel, int data1, int data2)
{
    // The dispatch is counted before open_ is read, so one that saw the gate open is still counted
    // when Suspend waits.
    dispatching_.fetch_add(1);
    if (open_.load())
        document_.DispatchMidi(type, channel, data1, data2);
    dispatching_.fetch_sub(1);
}

TEnsembleMidi::~TEnsembleMidi() noexcept = default;
