// The extended plug-in base: events, names and properties that a host asks
// for by dispatcher code, and the calls an instrument makes of its host.
#pragma once

#include "AudioEffect.h"
#include "VstOpcodes.h"
#include "VstRecords.h"

class AudioEffectX : public AudioEffect {
public:
    using AudioEffect::AudioEffect;

    VstIntPtr dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) override;

    // The host's events of the coming block; they stay valid during it.
    virtual VstInt32 processEvents(VstEvents* events) { return 0; }
    virtual bool canParameterBeAutomated(VstInt32 index) { return true; }
    virtual bool string2parameter(VstInt32 index, char* text) { return false; }
    virtual bool getProgramNameIndexed(VstInt32 category, VstInt32 index, char* text) { return false; }
    virtual bool getInputProperties(VstInt32 index, VstPinProperties* properties) { return false; }
    virtual bool getOutputProperties(VstInt32 index, VstPinProperties* properties) { return false; }
    virtual VstPlugCategory getPlugCategory();
    virtual bool getEffectName(char* name) { return false; }
    virtual bool getVendorString(char* text) { return false; }
    virtual bool getProductString(char* text) { return false; }
    virtual VstInt32 getVendorVersion() { return 0; }
    virtual VstIntPtr vendorSpecific(VstInt32 index, VstIntPtr value, void* ptr, float opt) { return 0; }
    // 1 yes, -1 no, 0 unknown.
    virtual VstInt32 canDo(char* text) { return 0; }
    virtual VstInt32 getVstVersion() { return kVstVersion; }
    // Older hosts asked for these through the callback's side; no dispatcher
    // code reaches them.
    virtual VstInt32 getNumAutomatableParameters() { return 0; }
    virtual VstInt32 getParameterQuantization() { return 0; }

    void isSynth(bool state = true) { setFlag(effFlagsIsSynth, state); }

    // Calls of the host.
    bool getHostProductString(char* text) { return callHost(audioMasterGetProductString, 0, 0, text) != 0; }
    bool sendVstEventsToHost(VstEvents* events) { return callHost(audioMasterProcessEvents, 0, 0, events) == 1; }
    bool wantEvents(VstInt32 filter = 1) { return callHost(audioMasterWantMidi, 0, filter) != 0; }
    bool updateDisplay() { return callHost(audioMasterUpdateDisplay) != 0; }
    bool beginEdit(VstInt32 index) { return callHost(audioMasterBeginEdit, index) != 0; }
    bool endEdit(VstInt32 index) { return callHost(audioMasterEndEdit, index) != 0; }
    // Lets the host run its own idle work while the editor tracks the mouse.
    bool masterIdle() { return callHost(audioMasterIdle) != 0; }
};
