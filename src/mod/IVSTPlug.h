#pragma once

#include "platform/vst2/VstRecords.h"
#include "src/base/IBase.h"

class IVSTWnd;

// The host's one plug-in, as the rest of the host sees it. Every operation
// is one dispatcher call or one call of the effect's function pointers; the
// event queue's three operations work with or without a plug-in. Without a
// plug-in the operations do nothing and answer false, 0 or null; so do those
// given a null pointer to fill.
//
// Threads: construction, destruction, chunks and the editor calls on the GUI
// thread; QueueMidiEvent from the MIDI, GUI and audio threads; SetEventFrame,
// FlushEvents, Process and EndBlock in the audio context, which also sets the
// sample rate and suspends and resumes.
class IVSTPlug : public virtual IBase {
public:
    virtual bool IsLoaded() = 0;
    // The plug-in's product name into text (64 bytes and a NUL).
    virtual bool GetProductString(char* text) = 0;
    virtual bool KeysRequired() = 0;
    virtual void SetSampleRate(float rate) = 0;
    virtual void SetParameter(int index, float value) = 0;
    virtual float GetParameter(int index) = 0;
    // The plug-in's state: *data points into the plug-in's own memory, valid
    // until its next chunk call; the size, 0 for none.
    virtual int GetChunk(void** data, bool isPreset) = 0;
    // Hands the plug-in a state; refused (0) without data or with a negative
    // size.
    virtual int SetChunk(void* data, int size, bool isPreset) = 0;
    virtual void SetProgram(int program) = 0;
    virtual void SetProgramName(char* name) = 0;
    virtual void GetProgramName(char* name) = 0;
    virtual bool GetOutputProperties(int index, VstPinProperties* properties) = 0;
    // The clock's time information for the plug-in; null without a clock.
    virtual VstTimeInfo* GetTimeInfo() = 0;
    // Accumulating: the plug-in adds into outputs.
    virtual void Process(float** inputs, float** outputs, int frames) = 0;
    virtual void ProcessReplacing(float** inputs, float** outputs, int frames) = 0;
    virtual void ProcessEvents(VstEvents* events) = 0;
    // Queues a MIDI message for the next block: type is the message class
    // (0 note off .. 6 pitch bend, 7 system; 254 is dropped), manual 0 upper,
    // 1 lower, 2 pedal, which becomes the channel the plug-in receives. The
    // data bytes are masked to 7 bits.
    virtual void QueueMidiEvent(int type, int manual, int data1, int data2) = 0;
    // Once per block, right before Process: swaps the queue and hands the
    // filled bank to the plug-in, also when it is empty.
    virtual void FlushEvents() = 0;
    virtual void EndBlock() = 0;
    virtual bool VendorSpecific(int index, void* ptr, VstIntPtr value) = 0;
    // Opens the editor inside parent (a native window handle).
    virtual int EditOpen(void* parent) = 0;
    virtual void EditClose() = 0;
    // The editor's rectangle; 1 with *rect set, 0 when there is none. A
    // plug-in without an editor gets a 200 by 20 rectangle.
    virtual int EditGetRect(ERect** rect) = 0;
    virtual void EditIdle() = 0;
    // Mains off and on; each is sent only when it changes the state.
    virtual void Suspend() = 0;
    virtual void Resume() = 0;
    // Events queued from now on sit at frame or later in the coming block.
    virtual void SetEventFrame(int frame) = 0;
    virtual void EditKeyDown(int character, int virtualKey, int modifiers) = 0;
    // The editor's frame window; null when the plug-in gave no rectangle.
    virtual IVSTWnd* GetEditorWindow() = 0;
    virtual bool HasEditor() = 0;
};
