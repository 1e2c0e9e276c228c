#pragma once

#include "EventQueue.h"
#include "IHost.h"
#include "KEnsemble.h"

#include <mutex>
#include <string>
#include <vector>

// One log that every double of a document writes into, in call order; safe
// from the MIDI and audio threads of the thread tests.
class TPartsLog {
public:
    void Add(std::string entry);
    std::vector<std::string> Entries() const;
    void Clear();

private:
    mutable std::mutex lock_;
    std::vector<std::string> entries_;
};

// A plug-in wrapper that logs what it is asked; its MIDI goes through a real
// event queue, swapped by FlushEvents.
class TPlugInDouble : public TBase, public IVSTPlug {
public:
    TPlugInDouble(TPartsLog& log, bool loaded) : log_(log), loaded_(loaded) { log_.Add("plug-in made"); }
    ~TPlugInDouble() noexcept(false) override { log_.Add("plug-in unloaded"); }

    bool IsLoaded() override { return loaded_; }
    bool GetProductString(char*) override { return false; }
    bool KeysRequired() override { return false; }
    void SetSampleRate(float rate) override;
    void SetParameter(int, float) override { }
    float GetParameter(int) override { return 0; }
    // Hands out chunk (none while it is empty); a chunk given is kept and
    // logged as "plug-in chunk <size>", and answered 0 unless acceptsChunk.
    int GetChunk(void** data, bool) override;
    int SetChunk(void* data, int size, bool) override;
    void SetProgram(int) override { }
    void SetProgramName(char*) override { }
    void GetProgramName(char*) override { }
    bool GetOutputProperties(int, VstPinProperties*) override { return false; }
    VstTimeInfo* GetTimeInfo() override { return nullptr; }
    void Process(float**, float**, int) override { }
    void ProcessReplacing(float**, float**, int) override { }
    void ProcessEvents(VstEvents*) override { }
    // Logged as "queue <type> <manual> <data1> <data2>" unless quiet.
    void QueueMidiEvent(int type, int manual, int data1, int data2) override;
    void FlushEvents() override;
    void EndBlock() override { }
    // Logged as "plug-in vendor <index>".
    bool VendorSpecific(int index, void*, VstIntPtr) override;
    int EditOpen(void*) override { return 0; }
    void EditClose() override { }
    int EditGetRect(ERect**) override { return 0; }
    void EditIdle() override { }
    void Suspend() override { log_.Add("plug-in suspend"); }
    void Resume() override { log_.Add("plug-in resume"); }
    void SetEventFrame(int) override { }
    // Logged as "edit key <character> <virtual key> <modifiers>".
    void EditKeyDown(int character, int virtualKey, int modifiers) override;
    IVSTWnd* GetEditorWindow() override { return nullptr; }
    bool HasEditor() override { return false; }

    bool quiet = false;
    // Events handed over by FlushEvents so far.
    int flushed = 0;
    std::vector<unsigned char> chunk;
    bool acceptsChunk = true;

private:
    TPartsLog& log_;
    bool loaded_;
    TEventQueue queue_;
};

class TMidiDouble : public IEnsembleMidi {
public:
    explicit TMidiDouble(TPartsLog& log) : log_(log) { log_.Add("driver made"); }
    ~TMidiDouble() override { log_.Add("driver deleted"); }

    int GetUpperChannel() override { return upper; }
    int GetLowerChannel() override { return lower; }
    int GetPedalChannel() override { return pedal; }
    // Logged as "send <port> <message in hex>" unless quiet.
    void Send(int port, std::uint32_t message) override;
    int GetKind() override;
    void Resume() override { log_.Add("driver resume"); }
    void Suspend() override { log_.Add("driver suspend"); }
    int FilterInput(int, int, int, int) override { return accept; }
    void CloseAll() override { log_.Add("driver close all"); }
    void Reopen() override { log_.Add("driver reopen"); }
    void SetUpperChannel(int channel) override { upper = channel; }
    void SetLowerChannel(int channel) override { lower = channel; }
    void SetPedalChannel(int channel) override { pedal = channel; }
    std::uint32_t GetFilterWord() override { return filter; }
    void SetFilterWord(std::uint32_t word) override { filter = word; }
    int GetThrough() override { return through; }
    void SetThrough(int on) override { through = on; }
    int IsAvailable() override { return available; }
    void ShowSettingsDialog() override { log_.Add("driver dialog"); }
    void SaveSettings() override { log_.Add("driver store"); }

    int upper = 0, lower = 1, pedal = 2;
    std::uint32_t filter = 0;
    int through = 0;
    int available = 1;
    int accept = 1;
    bool quiet = false;

private:
    TPartsLog& log_;
};

class TClockDouble : public IEnsembleClock {
public:
    explicit TClockDouble(TPartsLog& log) : log_(log) { log_.Add("clock made"); }
    ~TClockDouble() override { log_.Add("clock deleted"); }

    VstTimeInfo* GetTimeInfo() override { return nullptr; }
    void SetSampleRate(float rate) override;
    void SongPosition(int samplePosition, int clocks) override;
    void Clock(int samplePosition) override;
    void Start(int samplePosition) override;

private:
    TPartsLog& log_;
};

// Loads what loads says; logs "player load", "player stop", "player notes
// off".
class TPlayerDouble : public IEnsemblePlayer {
public:
    explicit TPlayerDouble(TPartsLog& log) : log_(log) { log_.Add("player made"); }
    ~TPlayerDouble() override { log_.Add("player deleted"); }
    void BeginBlock() override { }
    double NextEventTime() override { return 1e30; }
    void Tick() override { }
    void Stop() override { log_.Add("player stop"); }
    void Locate(int) override { }
    bool Load(IFileName*) override
    {
        log_.Add("player load");
        return loads;
    }
    void AllNotesOff() override { log_.Add("player notes off"); }
    int GetLoop() override { return loop; }
    int SetLoop(int value) override
    {
        loop = value;
        return 0;
    }
    int GetIgnoreTempo() override { return ignoreTempo; }
    void SetIgnoreTempo(int value) override { ignoreTempo = value; }

    bool loads = true;
    int loop = 0;
    int ignoreTempo = 0;

private:
    TPartsLog& log_;
};

// The application as the document sees it; SaveSession logs the file's path
// and raises when told to.
class THostDouble : public TBase, public IHost {
public:
    explicit THostDouble(TPartsLog& log) : log_(log) { }
    bool LoadSession(IFileName*) override { return true; }
    void SaveSession(IFileName* file) override;
    void Quit() override { }
    KEnsemble* GetEnsemble() override { return nullptr; }
    int IsMidiFilePlaying() override { return 0; }
    int IsMidiFileLoaded() override { return 0; }
    void SetPlayRequested(int) override { }
    int QueryClose() override { return 1; }
    int MayQuit() override { return 1; }

    bool failSave = false;

private:
    TPartsLog& log_;
};

// Parts that make the doubles above and keep pointers to them.
struct TDocumentRig {
    explicit TDocumentRig(bool loaded = true);
    KEnsembleParts Parts();

    TPartsLog log;
    THostDouble host {log};
    bool loaded;
    // Whether the plug-ins made take the chunks they are given.
    bool acceptsChunk = true;
    TPlugInDouble* plugIn = nullptr;
    TMidiDouble* midi = nullptr;
    TClockDouble* clock = nullptr;
    TPlayerDouble* player = nullptr;
};
