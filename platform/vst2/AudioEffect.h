// Base class of a VST 2 plug-in: it owns the effect record handed to the host,
// routes the host's calls on that record to virtual operations, and keeps
// what every plug-in has (sample rate, block size, current program, editor).
// Every default answers as a host expects of a plug-in that lacks the
// feature: nothing written, 0 or false.
#pragma once

#include "AEffEditor.h"
#include "VstEffect.h"

#include <memory>

class AudioEffect {
public:
    AudioEffect(audioMasterCallback audioMaster, VstInt32 numPrograms, VstInt32 numParams);
    virtual ~AudioEffect();
    AudioEffect(const AudioEffect&) = delete;
    AudioEffect& operator=(const AudioEffect&) = delete;

    AEffect* getAeffect() { return &cEffect; }

    // One host request; the trampoline of the effect record lands here.
    virtual VstIntPtr dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt);

    virtual void open() { }
    // effClose; afterwards the effect record's trampoline deletes the object.
    virtual void close() { }
    virtual void suspend() { }
    virtual void resume() { }
    virtual void setSampleRate(float newSampleRate) { sampleRate = newSampleRate; }
    virtual void setBlockSize(VstInt32 newBlockSize) { blockSize = newBlockSize; }
    float getSampleRate() const { return sampleRate; }
    VstInt32 getBlockSize() const { return blockSize; }

    virtual void process(float** inputs, float** outputs, VstInt32 sampleFrames) { }
    virtual void processReplacing(float** inputs, float** outputs, VstInt32 sampleFrames) { }
    virtual void processDoubleReplacing(double** inputs, double** outputs, VstInt32 sampleFrames) { }

    virtual void setParameter(VstInt32 index, float value) { }
    virtual float getParameter(VstInt32 index) { return 0.0f; }
    // setParameter, then the host hears of the change as automation.
    virtual void setParameterAutomated(VstInt32 index, float value);

    virtual VstInt32 getProgram() { return curProgram; }
    virtual void setProgram(VstInt32 program) { curProgram = program; }
    virtual void setProgramName(char* name) { }
    virtual void getProgramName(char* name) { *name = '\0'; }
    virtual void getParameterLabel(VstInt32 index, char* label) { *label = '\0'; }
    virtual void getParameterDisplay(VstInt32 index, char* text) { *text = '\0'; }
    virtual void getParameterName(VstInt32 index, char* text) { *text = '\0'; }

    // The state as one block; *data stays valid until the next call.
    virtual VstInt32 getChunk(void** data, bool isPreset) { return 0; }
    virtual VstInt32 setChunk(void* data, VstInt32 byteSize, bool isPreset) { return 0; }

    // Takes ownership; the editor flag follows whether there is an editor.
    void setEditor(AEffEditor* newEditor);
    AEffEditor* getEditor() { return editor.get(); }

    // Properties announced to the host.
    void setUniqueID(VstInt32 id) { cEffect.uniqueID = id; }
    void setNumInputs(VstInt32 inputs) { cEffect.numInputs = inputs; }
    void setNumOutputs(VstInt32 outputs) { cEffect.numOutputs = outputs; }
    void canProcessReplacing(bool state = true) { setFlag(effFlagsCanReplacing, state); }
    void programsAreChunks(bool state = true) { setFlag(effFlagsProgramChunks, state); }
    void canMono(bool state = true) { setFlag(effFlagsCanMono, state); }
    void hasVu(bool state = true) { setFlag(effFlagsHasVu, state); }
    void hasClip(bool state = true) { setFlag(effFlagsHasClip, state); }

protected:
    void setFlag(VstInt32 flag, bool state);
    // One call of the host's callback with this effect.
    VstIntPtr callHost(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr, float opt = 0.0f);

    float sampleRate = 44100.0f;
    std::unique_ptr<AEffEditor> editor;
    audioMasterCallback audioMaster;
    VstInt32 curProgram = 0;
    VstInt32 blockSize = 1024;
    VstInt32 numPrograms;
    VstInt32 numParams;
    AEffect cEffect;
};
