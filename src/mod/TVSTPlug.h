#pragma once

#include "EventQueue.h"
#include "IVSTPlug.h"
#include "IVSTPlugOwner.h"
#include "IVSTWnd.h"
#include "platform/vst2/VstOpcodes.h"

#include <string>

// The standalone host's wrapper around the one plug-in it hosts: it loads
// the library, brings the plug-in up (open, editor frame, editor open, mains
// off) and down again, turns each request into one dispatcher call, answers
// the plug-in's audioMaster calls and carries MIDI into it through the event
// queue.
class TVSTPlug : public TBase, public IVSTPlug {
public:
    using TEventQueue = ::TEventQueue;

    // Loads the library at path (normally PlugInLibraryPath()) for owner,
    // which may be null; makeFrame builds the editor's frame. Null only when
    // memory runs out; a plug-in that does not load leaves IsLoaded false.
    static IVSTPlug* Create(IVSTPlugOwner* owner, const std::string& path, EditorFrameFactory makeFrame);

    ~TVSTPlug() noexcept(false) override;

    bool IsLoaded() override;
    bool GetProductString(char* text) override;
    bool KeysRequired() override;
    void SetSampleRate(float rate) override;
    void SetParameter(int index, float value) override;
    float GetParameter(int index) override;
    int GetChunk(void** data, bool isPreset) override;
    int SetChunk(void* data, int size, bool isPreset) override;
    void SetProgram(int program) override;
    void SetProgramName(char* name) override;
    void GetProgramName(char* name) override;
    bool GetOutputProperties(int index, VstPinProperties* properties) override;
    VstTimeInfo* GetTimeInfo() override;
    void Process(float** inputs, float** outputs, int frames) override;
    void ProcessReplacing(float** inputs, float** outputs, int frames) override;
    void ProcessEvents(VstEvents* events) override;
    void QueueMidiEvent(int type, int manual, int data1, int data2) override;
    void FlushEvents() override;
    void EndBlock() override;
    bool VendorSpecific(int index, void* ptr, VstIntPtr value) override;
    int EditOpen(void* parent) override;
    void EditClose() override;
    int EditGetRect(ERect** rect) override;
    void EditIdle() override;
    void Suspend() override;
    void Resume() override;
    void SetEventFrame(int frame) override;
    void EditKeyDown(int character, int virtualKey, int modifiers) override;
    IVSTWnd* GetEditorWindow() override;
    bool HasEditor() override;

    // The plug-in's callback into the host.
    static VstIntPtr AudioMasterCallback(
        AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt);
    // Offered to the plug-in for keys its editor does not want: message 301
    // a key press, 303 a release, with a record of modifiers (bytes 4-7), key
    // code (8-11) and the key-down flag (byte 12).
    static void KeyCallback(VstIntPtr context, VstInt32 message, const void* record);

    // Made only through Create, which then loads the plug-in.
    TVSTPlug(IVSTPlugOwner* owner, EditorFrameFactory makeFrame);

private:
    void Start(const std::string& path);
    // Load marks the load in the settings around Enter, which opens the
    // library and calls its entry.
    AEffect* Load(const std::string& path);
    AEffect* Enter(const std::string& path);
    void Unload();
    VstIntPtr Dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr, float opt = 0.0f);
    VstIntPtr AudioMaster(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr);
    VstIntPtr SizeWindow(VstIntPtr width, VstIntPtr height);
    void SendEventsToMidiOut(const VstEvents* events);
    void SendEventToMidiOut(const VstMidiEvent& event);

    // A plug-in may call the host from inside its entry, before the wrapper
    // could write itself into the effect: those calls get the answers that
    // need no wrapper, whatever the effect's user field holds then.
    static thread_local bool insideEntry_;

    void* module_ = nullptr;
    AEffect* effect_ = nullptr;
    int suspended_ = 0;
    IVSTWnd* editorWindow_ = nullptr;
    IVSTPlugOwner* owner_;
    EditorFrameFactory makeFrame_;
    TEventQueue queue_;
    ERect fallbackRect_ {0, 0, 20, 200};
    bool inEditIdle_ = false;
};

// "Q9.001" in the program's own folder.
std::string PlugInLibraryPath();
// The plug-in took the program down while it was being loaded the last time
// (and no other instance is loading it now).
bool PlugInCrashedLoading();
