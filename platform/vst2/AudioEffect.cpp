/*
 * Builds the effect record the host receives and points each of its function slots at a free
 * function that finds the AudioEffect through the record's object field, keeps exceptions from
 * leaving the call and forwards it to a virtual member. The constructor fills the record once. The
 * dispatcher turns opcodes into virtual calls, setEditor and setFlag keep the record's flags in
 * step, and callHost sends requests back through the host's callback. After effClose the
 * dispatcher trampoline deletes the object, so nothing may use it after that call.
 */
#include "AudioEffect.h"

#include "DenormalGuard.h"
#include "VstOpcodes.h"

#include <algorithm>
#include <cstring>

namespace {

// The constructor stores this in the record's object field, and the cast relies on it.
AudioEffect* owner(AEffect* effect)
{
    return static_cast<AudioEffect*>(effect->object);
}

// Requests whose ptr is the place the answer goes, or the text to read: a
// null ptr is answered 0 and nothing is written.
bool needsPointer(VstInt32 opcode)
{
    switch (opcode) {
    case effSetProgramName:
    case effGetProgramName:
    case effGetParamLabel:
    case effGetParamDisplay:
    case effGetParamName:
    case effEditGetRect:
    case effGetChunk:
    case effGetProgramNameIndexed:
    case effGetInputProperties:
    case effGetOutputProperties:
    case effGetEffectName:
    case effGetVendorString:
    case effGetProductString:
    case effCanDo:
        return true;
    default:
        return false;
    }
}

// No C++ exception may cross into the host, which is not C++ or not ours:
// every trampoline ends one as a call that did nothing.
VstIntPtr dispatchEffect(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt)
{
    AudioEffect* plugin = owner(effect);
    VstIntPtr result = 0;
    // The check runs before the plug-in is reached, so overrides of these requests that are
    // reached through this trampoline may write through ptr without checking it.
    if (!ptr && needsPointer(opcode))
        return 0;
    try {
        result = plugin->dispatcher(opcode, index, value, ptr, opt);
    } catch (...) {
        result = 0;
    }
    // After effClose the host never touches the effect again: the plug-in
    // goes with it, so that hosts that add and remove instances lose nothing.
    if (opcode == effClose) {
        delete plugin;
        // The host gets 1 for effClose whatever dispatcher answered, even when it threw.
        return 1;
    }
    return result;
}

template <class Sample> void clearOutputs(AEffect* effect, Sample** outputs, VstInt32 sampleFrames, bool replacing)
{
    if (!replacing || !outputs || sampleFrames <= 0)
        return;
    // Each output the record announces is cleared and null channel pointers are skipped; for
    // example, 2 outputs of 64 frames get 128 zeros.
    for (VstInt32 i = 0; i < effect->numOutputs; ++i)
        if (outputs[i])
            std::fill_n(outputs[i], sampleFrames, Sample(0));
}

// An audio call that fails leaves silence in replacing buffers and the
// host's audio untouched in adding ones.
template <class Sample, class Call>
void guardedAudio(AEffect* effect, Sample** outputs, VstInt32 sampleFrames, bool replacing, Call call)
{
    // The guard lasts through the call and the clearing, and it gives the host's setting back on
    // return, even after a throw.
    DenormalGuard guard;
    try {
        call(owner(effect));
    } catch (...) {
        clearOutputs(effect, outputs, sampleFrames, replacing);
    }
}

void processEffect(AEffect* effect, float** inputs, float** outputs, VstInt32 sampleFrames)
{
    // process adds into outputs, so a throw must leave the host's buffers as they are.
    guardedAudio(effect, outputs, sampleFrames, false,
        [&](AudioEffect* plugin) { plugin->process(inputs, outputs, sampleFrames); });
}

void processReplacingEffect(AEffect* effect, float** inputs, float** outputs, VstInt32 sampleFrames)
{
    // Replacing calls own their outputs, so a throw leaves them silent.
    guardedAudio(effect, outputs, sampleFrames, true,
        [&](AudioEffect* plugin) { plugin->processReplacing(inputs, outputs, sampleFrames); });
}

void processDoubleReplacingEffect(AEffect* effect, double** inputs, double** outputs, VstInt32 sampleFrames)
{
    guardedAudio(effect, outputs, sampleFrames, true,
        [&](AudioEffect* plugin) { plugin->processDoubleReplacing(inputs, outputs, sampleFrames); });
}

void setParameterEffect(AEffect* effect, VstInt32 index, float value)
{
    try {
        // A throw is swallowed, and the host is never told the value did not take.
        owner(effect)->setParameter(index, value);
    } catch (...) {
    }
}

float getParameterEffect(AEffect* effect, VstInt32 index)
{
    try {
        return owner(effect)->getParameter(index);
    } catch (...) {
        // A throwing getParameter reports 0.0f.
        return 0.0f;
    }
}

}  // namespace

AudioEffect::AudioEffect(audioMasterCallback audioMaster, VstInt32 numPrograms, VstInt32 numParams)
    : audioMaster(audioMaster), numPrograms(numPrograms), numParams(numParams)
{
    // Zeroing first leaves every field not set below at 0, such as flags, initialDelay and the
    // future block. So setFlag starts from no flags, and the host sees no editor until setEditor
    // gives one.
    std::memset(&cEffect, 0, sizeof cEffect);
    cEffect.magic = kEffectMagic;
    cEffect.dispatcher = dispatchEffect;
    cEffect.process = processEffect;
    cEffect.setParameter = setParameterEffect;
    cEffect.getParameter = getParameterEffect;
    cEffect.numPrograms = numPrograms;
    cEffect.numParams = numParams;
    // One input and two outputs are defaults that setNumInputs and setNumOutputs replace.
    cEffect.numInputs = 1;
    cEffect.numOutputs = 2;
    cEffect.ioRatio = 1.0f;
    cEffect.object = this;
    // Every plug-in of this base reports this ID until setUniqueID sets its own.
    cEffect.uniqueID = vstFourCharacters("NoEf");
    cEffect.version = 1;
    cEffect.processReplacing = processReplacingEffect;
    cEffect.processDoubleReplacing = processDoubleReplacingEffect;
}

AudioEffect::~AudioEffect() = default;

VstIntPtr AudioEffect::dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt)
{
    switch (opcode) {
    case effOpen:
        open();
        break;
    case effClose:
        close();
        break;
    case effSetProgram:
        // The program comes in value, and one out of range is dropped: with 4 programs, a value of
        // 4 or -1 calls no setProgram.
        if (value >= 0 && value < numPrograms)
            setProgram(static_cast<VstInt32>(value));
        break;
    case effGetProgram:
        return getProgram();
    case effSetProgramName:
        setProgramName(static_cast<char*>(ptr));
        break;
    case effGetProgramName:
        getProgramName(static_cast<char*>(ptr));
        break;
    case effGetParamLabel:
        getParameterLabel(index, static_cast<char*>(ptr));
        break;
    case effGetParamDisplay:
        getParameterDisplay(index, static_cast<char*>(ptr));
        break;
    case effGetParamName:
        getParameterName(index, static_cast<char*>(ptr));
        break;
    case effSetSampleRate:
        setSampleRate(opt);
        break;
    case effSetBlockSize:
        setBlockSize(static_cast<VstInt32>(value));
        break;
    case effMainsChanged:
        // A nonzero value means switched on.
        if (value)
            resume();
        else
            suspend();
        break;
    case effEditGetRect:
        // With no editor, effEditGetRect writes nothing through ptr and both requests answer 0.
        return editor && editor->getRect(static_cast<ERect**>(ptr)) ? 1 : 0;
    case effEditOpen:
        return editor && editor->open(ptr) ? 1 : 0;
    case effEditClose:
        if (editor)
            editor->close();
        break;
    case effEditIdle:
        if (editor)
            editor->idle();
        break;
    case effGetChunk:
        // A nonzero index asks for one program rather than the whole bank. The answer is the
        // block's size, and ptr receives its address.
        return getChunk(static_cast<void**>(ptr), index != 0);
    case effSetChunk:
        return setChunk(ptr, static_cast<VstInt32>(value), index != 0);
    default:
        break;
    }
    // Handled requests that break here answer 0, as do unknown opcodes.
    return 0;
}

void AudioEffect::setParameterAutomated(VstInt32 index, float value)
{
    // The plug-in takes the value before the host hears of it, so the host records a value the
    // plug-in already holds.
    setParameter(index, value);
    callHost(audioMasterAutomate, index, 0, nullptr, value);
}

void AudioEffect::setEditor(AEffEditor* newEditor)
{
    // reset deletes any earlier editor. Null removes the editor and clears the flag.
    editor.reset(newEditor);
    setFlag(effFlagsHasEditor, editor != nullptr);
}

void AudioEffect::setFlag(VstInt32 flag, bool state)
{
    // Only the given bits change: setting 0x01 on 0x10 gives 0x11, and clearing 0x10 from 0x11
    // gives 0x01.
    if (state)
        cEffect.flags |= flag;
    else
        cEffect.flags &= ~flag;
}

VstIntPtr AudioEffect::callHost(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt)
{
    // With no callback, every host call answers 0.
    return audioMaster ? audioMaster(&cEffect, opcode, index, value, ptr, opt) : 0;
}
