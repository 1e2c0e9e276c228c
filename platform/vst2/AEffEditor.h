// Base of a plug-in's editor. The effect owns its editor and forwards the
// host's editor requests to it; the defaults describe an editor that has no
// window to show.
#pragma once

#include "VstRecords.h"

class AudioEffect;

class AEffEditor {
public:
    explicit AEffEditor(AudioEffect* effect) : effect(effect) { }
    virtual ~AEffEditor() = default;
    AEffEditor(const AEffEditor&) = delete;
    AEffEditor& operator=(const AEffEditor&) = delete;

    // Stores the editor's rectangle in *rect; false when there is none.
    virtual bool getRect(ERect** rect)
    {
        *rect = nullptr;
        return false;
    }
    // Opens the editor inside the host's parent window.
    virtual bool open(void* parentWindow)
    {
        systemWindow = parentWindow;
        return false;
    }
    virtual void close() { systemWindow = nullptr; }
    virtual bool isOpen() { return systemWindow != nullptr; }
    virtual void idle() { }
    // Shows the window's picture again where another window took it away,
    // drawing nothing anew: a plug-in waiting inside a call of its own (a
    // file chooser of its own) keeps its window shown without running its
    // views.
    virtual void restoreExposed() { }
    // Keys the host offers; true when the editor used the key.
    virtual bool onKeyDown(VstKeyCode& keyCode) { return false; }
    virtual bool onKeyUp(VstKeyCode& keyCode) { return false; }

    AudioEffect* getEffect() { return effect; }

protected:
    AudioEffect* effect;
    void* systemWindow = nullptr;
};
