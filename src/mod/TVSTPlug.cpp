/*
 * Hosts one plug-in library and drives it. Create builds the wrapper and Start loads the library,
 * opens the effect, builds an editor frame when the effect reports a usable size, opens the editor
 * in it and leaves the effect switched off. Load brackets Enter with a crash mark in the settings,
 * and Enter opens the library, calls its entry and hands the plug-in the key callback. Most
 * requests then become one dispatcher call through Dispatch, which answers 0 while no effect is
 * loaded, and MIDI is queued one event at a time and handed over in FlushEvents. Unload takes
 * these steps down in reverse before the library is closed.
 */
#include "TVSTPlug.h"

#include "AppEntries.h"
#include "platform/loader/ModuleLoader.h"
#include "src/base/CrashMark.h"
#include "src/base/Factory.h"
#include "src/base/MessageBox.h"

#include <cstdio>
#include <filesystem>

namespace {

// $1 takes the file name of the library that could not be opened.
TMessage NotFoundMessage("$1 not found !");
// $1 and $2 take the width and height that the editor reported.
TMessage BadEditorSizeMessage("The editor of Q9.001 asks for a size of $1 x $2, which cannot be shown.");

// The same vendor-specific index hands the key callback to the plug-in in Enter and takes it back
// in Unload.
constexpr VstInt32 kKeyCallbackIndex = 0xFFFF;

// The settings value that is set while the library loads.
const char* const kLoadMark = "PlugInInit";

}  // namespace

thread_local bool TVSTPlug::insideEntry_ = false;

std::string PlugInLibraryPath()
{
    return loader::ProgramDir() + "/Q9.001";
}

bool PlugInCrashedLoading()
{
    return CrashMark(kLoadMark).Crashed();
}

IVSTPlug* TVSTPlug::Create(IVSTPlugOwner* owner, const std::string& path, EditorFrameFactory makeFrame)
{
    auto* plug = FromBaseCast<TVSTPlug>(NewObject<TVSTPlug>(owner, makeFrame));
    if (plug)
        plug->Start(path);
    return plug;
}

TVSTPlug::TVSTPlug(IVSTPlugOwner* owner, EditorFrameFactory makeFrame) : owner_(owner), makeFrame_(makeFrame) { }

TVSTPlug::~TVSTPlug() noexcept(false)
{
    Unload();
}

void TVSTPlug::Start(const std::string& path)
{
    // Nothing more is done without a library, because every later step needs the effect.
    if (!Load(path))
        return;
    Dispatch(effOpen);
    ERect* rect = nullptr;
    // Without the has-editor flag, EditGetRect answers with fallbackRect_, so a frame of 20 by 200
    // (20 - 0 wide, 200 - 0 high) is still made; without makeFrame_ no frame is made at all.
    if (EditGetRect(&rect) && makeFrame_) {
        // A size that cannot be shown is refused as a missing editor is.
        if (rect->right - rect->left > 0 && rect->bottom - rect->top > 0) {
            editorWindow_ = makeFrame_(this);
        } else {
            BadEditorSizeMessage.SetArg(1, TStr::Format("%d", rect->right - rect->left));
            BadEditorSizeMessage.SetArg(2, TStr::Format("%d", rect->bottom - rect->top));
            ShowMessage(BadEditorSizeMessage, 0);
        }
    }
    // rect is not null here, because editorWindow_ is only set above after EditGetRect succeeded.
    // The frame is placed and sized before the editor opens inside its native window.
    if (editorWindow_) {
        const TPoint position(100, 100);
        const TRect client(rect->left, rect->top, rect->right, rect->bottom);
        editorWindow_->Resize(&position, &client);
        editorWindow_->SetTitle("Q9");
        EditOpen(editorWindow_->GetWindow());
    }
    // suspended_ starts at 0, so this first call is dispatched and the effect stays switched off
    // until Resume.
    Suspend();
}

AEffect* TVSTPlug::Load(const std::string& path)
{
    // A library that crashes while it loads or in its entry takes the whole
    // program down; the mark left set tells the next start.
    CrashMark mark(kLoadMark);
    mark.Set();
    AEffect* effect = Enter(path);
    // The mark is cleared whether or not Enter succeeded; only a crash inside Enter leaves it set.
    mark.Clear();
    return effect;
}

AEffect* TVSTPlug::Enter(const std::string& path)
{
    std::string error;
    module_ = loader::Open(path, error);
    if (!module_) {
        // The loader's error goes to standard error, the user sees only the file name, and the
        // program is asked to quit with code 1.
        std::fprintf(stderr, "%s\n", error.c_str());
        NotFoundMessage.SetArg(1, std::filesystem::path(path).filename().c_str());
        ShowMessage(NotFoundMessage, 0);
        PostQuitRequest(1);
        return nullptr;
    }
    auto entry = reinterpret_cast<VstPluginMainProc>(loader::Symbol(module_, "main"));
    // A library without this entry stays open here; Unload closes it.
    if (!entry)
        return nullptr;
    // The flag is set only for the entry call, and only on this thread.
    insideEntry_ = true;
    AEffect* effect = entry(AudioMasterCallback);
    insideEntry_ = false;
    // A record without the interface's mark is no effect of ours to drive.
    if (!effect || effect->magic != kEffectMagic)
        return nullptr;
    // user is how the plug-in's calls find this wrapper. Setting effect_ is what makes IsLoaded
    // true and lets Dispatch reach the effect.
    effect->user = this;
    effect_ = effect;
    // The key callback gets this wrapper back as its context value.
    VendorSpecific(kKeyCallbackIndex, reinterpret_cast<void*>(&KeyCallback), reinterpret_cast<VstIntPtr>(this));
    return effect;
}

void TVSTPlug::Unload()
{
    // The key callback is withdrawn first, then the editor is closed before its frame is
    // destroyed, and the effect is closed last, all while the library is still open.
    if (effect_) {
        VendorSpecific(kKeyCallbackIndex, nullptr, reinterpret_cast<VstIntPtr>(this));
        Dispatch(effEditClose);
        if (editorWindow_) {
            editorWindow_->Destroy();
            editorWindow_ = nullptr;
        }
        Dispatch(effClose);
        effect_ = nullptr;
    }
    // The library is closed only after the last call into it.
    loader::Close(module_);
    module_ = nullptr;
}

VstIntPtr TVSTPlug::Dispatch(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt)
{
    // Every dispatcher-based request answers 0 while no effect is loaded, so the getters report
    // false or 0 before a load.
    return effect_ ? effect_->dispatcher(effect_, opcode, index, value, ptr, opt) : 0;
}

bool TVSTPlug::IsLoaded()
{
    return effect_ != nullptr;
}

bool TVSTPlug::GetProductString(char* text)
{
    return text && Dispatch(effGetProductString, 0, 0, text) != 0;
}

bool TVSTPlug::KeysRequired()
{
    return Dispatch(effKeysRequired) != 0;
}

void TVSTPlug::SetSampleRate(float rate)
{
    Dispatch(effSetSampleRate, 0, 0, nullptr, rate);
}

void TVSTPlug::SetParameter(int index, float value)
{
    if (effect_ && effect_->setParameter)
        effect_->setParameter(effect_, index, value);
}

float TVSTPlug::GetParameter(int index)
{
    return effect_ && effect_->getParameter ? effect_->getParameter(effect_, index) : 0.0f;
}

int TVSTPlug::GetChunk(void** data, bool isPreset)
{
    // Index 1 asks for the chunk of the current program and 0 for the whole bank. The answer is
    // the chunk's size, with *data set by the plug-in.
    return data ? static_cast<int>(Dispatch(effGetChunk, isPreset ? 1 : 0, 0, data)) : 0;
}

int TVSTPlug::SetChunk(void* data, int size, bool isPreset)
{
    // A null chunk is passed on only with size 0, and a negative size is refused with 0.
    if (size < 0 || (!data && size > 0))
        return 0;
    return static_cast<int>(Dispatch(effSetChunk, isPreset ? 1 : 0, size, data));
}

void TVSTPlug::SetProgram(int program)
{
    Dispatch(effSetProgram, 0, program);
}

void TVSTPlug::SetProgramName(char* name)
{
    if (name)
        Dispatch(effSetProgramName, 0, 0, name);
}

void TVSTPlug::GetProgramName(char* name)
{
    if (name)
        Dispatch(effGetProgramName, 0, 0, name);
}

bool TVSTPlug::GetOutputProperties(int index, VstPinProperties* properties)
{
    return properties && Dispatch(effGetOutputProperties, index, 0, properties) != 0;
}

VstTimeInfo* TVSTPlug::GetTimeInfo()
{
    // This is null without an owner or without a MIDI clock.
    ITimeInfoSource* clock = owner_ ? owner_->GetMidiClock() : nullptr;
    return clock ? clock->GetTimeInfo() : nullptr;
}

void TVSTPlug::Process(float** inputs, float** outputs, int frames)
{
    if (effect_ && effect_->process)
        effect_->process(effect_, inputs, outputs, frames);
}

void TVSTPlug::ProcessReplacing(float** inputs, float** outputs, int frames)
{
    if (effect_ && effect_->processReplacing)
        effect_->processReplacing(effect_, inputs, outputs, frames);
}

void TVSTPlug::ProcessEvents(VstEvents* events)
{
    Dispatch(effProcessEvents, 0, 0, events);
}

void TVSTPlug::QueueMidiEvent(int type, int manual, int data1, int data2)
{
    // Events of type 254 never reach the queue.
    if (type == 254)
        return;
    // For the status byte, type 1 on manual 2 gives 0x80 | 0x10 | 0x02 = 0x92. Data bytes keep 7
    // bits, so 200 becomes 72.
    queue_.Add(0x80 | ((type & 7) << 4) | (manual & 0x0F), data1 & 0x7F, data2 & 0x7F);
}

void TVSTPlug::FlushEvents()
{
    // Swap runs even without an effect, and its events are then not handed over.
    VstEvents* filled = queue_.Swap();
    if (effect_)
        ProcessEvents(filled);
}

void TVSTPlug::EndBlock() { }

bool TVSTPlug::VendorSpecific(int index, void* ptr, VstIntPtr value)
{
    return Dispatch(effVendorSpecific, index, value, ptr) != 0;
}

int TVSTPlug::EditOpen(void* parent)
{
    return static_cast<int>(Dispatch(effEditOpen, 0, 0, parent));
}

void TVSTPlug::EditClose()
{
    Dispatch(effEditClose);
}

int TVSTPlug::EditGetRect(ERect** rect)
{
    if (!effect_ || !rect)
        return 0;
    // Without the has-editor flag, the fixed fallback rectangle is answered with success.
    if (!HasEditor()) {
        *rect = &fallbackRect_;
        return 1;
    }
    *rect = nullptr;
    // An answer without a rectangle gives nothing to size a frame by.
    return Dispatch(effEditGetRect, 0, 0, rect) && *rect ? 1 : 0;
}

void TVSTPlug::EditIdle()
{
    // The editor may ask for idle time while it has it; it gets it once.
    if (inEditIdle_)
        return;
    inEditIdle_ = true;
    Dispatch(effEditIdle);
    // The flag is cleared once the call returns, so a later idle is served again.
    inEditIdle_ = false;
}

void TVSTPlug::Suspend()
{
    if (!effect_ || suspended_)
        return;
    // Value 0 switches the effect off and value 1 in Resume switches it on. Each is sent only on a
    // real change, as tracked by suspended_.
    Dispatch(effMainsChanged, 0, 0);
    suspended_ = 1;
}

void TVSTPlug::Resume()
{
    if (!effect_ || !suspended_)
        return;
    Dispatch(effMainsChanged, 0, 1);
    suspended_ = 0;
}

void TVSTPlug::SetEventFrame(int frame)
{
    queue_.SetFrame(frame);
}

void TVSTPlug::EditKeyDown(int character, int virtualKey, int modifiers)
{
    // Only the low byte of the virtual key and of the modifiers is passed, and the modifiers
    // travel as the float argument.
    Dispatch(effEditKeyDown, character, virtualKey & 0xFF, nullptr, static_cast<float>(modifiers & 0xFF));
}

IVSTWnd* TVSTPlug::GetEditorWindow()
{
    return editorWindow_;
}

bool TVSTPlug::HasEditor()
{
    return effect_ && (effect_->flags & effFlagsHasEditor);
}
