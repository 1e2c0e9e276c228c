// A small VST 2 host for tests: loads a plug-in library, answers its
// audioMaster calls from a configurable table and records them, and drives
// the plug-in with dispatcher calls, MIDI events at given frames, audio
// blocks of any size and chunks.
#pragma once

#include "VstOpcodes.h"
#include "VstRecords.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

struct StereoBuffer {
    std::vector<float> left;
    std::vector<float> right;

    double rms() const;  // over both channels
    bool allFinite() const;
};

// What the test host answers when the plug-in asks.
struct VstHostAnswers {
    VstIntPtr version = kVstVersion;
    std::string vendor = "Test Vendor";
    std::string product = "Test Host";
    VstIntPtr vendorVersion = 1;
    std::set<std::string> canDo;  // texts answered with 1, others 0
    float sampleRate = 44100.0f;
    VstInt32 blockSize = 512;
};

// One audioMaster call as the plug-in made it.
struct VstHostCall {
    VstInt32 opcode;
    VstInt32 index;
    VstIntPtr value;
    float opt;
    std::thread::id thread;  // the plug-in's thread that called
};

class VstTestHost {
public:
    using Answers = VstHostAnswers;
    using Call = VstHostCall;

    explicit VstTestHost(Answers answers = {});
    ~VstTestHost();  // closes the effect and unloads the library
    VstTestHost(const VstTestHost&) = delete;
    VstTestHost& operator=(const VstTestHost&) = delete;

    // Loads the library and calls its entry (VSTPluginMain, else main); the
    // effect, or null when the library or its entry is missing or the entry
    // refused. keepLoaded leaves the library in the process after the host
    // goes (for libraries that cannot be unloaded cleanly).
    AEffect* load(const std::string& libraryPath, bool keepLoaded = false);
    // The same with an entry function linked into the test itself, so that
    // a test can also look at the plug-in object behind the effect.
    AEffect* adopt(VstPluginMainProc entry);
    AEffect* effect() const { return plugin; }
    // Why load failed, for test messages.
    const std::string& loadError() const { return error; }

    VstIntPtr dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr, float opt = 0.0f);
    // A dispatcher call that writes a text into ptr; *result gets its answer.
    std::string text(VstInt32 opcode, VstInt32 index = 0, VstIntPtr* result = nullptr);
    // effOpen, sample rate, block size and resume, as a host starts a plug-in.
    void start(float sampleRate = 44100.0f, VstInt32 blockSize = 512);
    // effClose; the effect is gone afterwards.
    void close();

    // MIDI for the next block; channel 0..15, frame within the block.
    void midi(int status, int data1, int data2, int frame = 0);
    void noteOn(int channel, int note, int velocity, int frame = 0);
    void noteOff(int channel, int note, int frame = 0);
    void controlChange(int channel, int controller, int value, int frame = 0);
    void programChange(int channel, int program, int frame = 0);

    // Sends the queued events (effProcessEvents), then one block through
    // processReplacing; the plug-in's first two outputs.
    StereoBuffer render(int frames);
    // The same through the accumulating entry, which adds into buffers.
    StereoBuffer accumulate(StereoBuffer buffers);

    float getParameter(VstInt32 index);
    void setParameter(VstInt32 index, float value);
    std::vector<char> getChunk(bool isPreset = false);
    VstIntPtr setChunk(std::vector<char> data, bool isPreset = false);

    // Every audioMaster call so far, and those of one opcode (the plug-in
    // may call from any of its threads).
    std::vector<Call> calls() const;
    std::vector<Call> callsOf(VstInt32 opcode) const;
    // Copies of the MIDI events the plug-in sent with audioMasterProcessEvents.
    const std::vector<VstMidiEvent>& eventsFromPlugin() const { return sent; }

    Answers answers;
    VstTimeInfo timeInfo {};

private:
    static VstIntPtr callback(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt);
    VstIntPtr answer(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt);
    void sendEvents();
    StereoBuffer run(StereoBuffer buffers, bool replacing);

    static constexpr std::size_t kMaxEvents = 1000;

    void* library = nullptr;
    bool unloadAtEnd = true;
    AEffect* plugin = nullptr;
    std::string error;
    mutable std::mutex logLock;
    std::vector<Call> log;
    std::vector<VstMidiEvent> sent;
    std::vector<VstMidiEvent> queued;
    std::vector<VstMidiEvent> delivered;  // the block the plug-in holds now
    std::unique_ptr<VstEventsBlock<kMaxEvents>> block;
};
