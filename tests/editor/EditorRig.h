// The organ started in the test's own process with its editor open on the
// off-screen backend, and what a test needs to look at the window.
#pragma once

#include "CBitmap.h"
#include "InProcessOrgan.h"
#include "OffscreenBackend.h"
#include "Q9Edit.h"
#include "Q9Editor.h"
#include "VstTestHost.h"

#include <functional>
#include <string>
#include <vector>

struct EditorRig {
    EditorRig();
    ~EditorRig();

    // effEditOpen with a token parent (the off-screen backend needs none).
    VstIntPtr open();
    void idle() { host.dispatch(effEditIdle); }
    OffscreenBackend& window() const;
    // Host calls of one opcode for one parameter, in order.
    std::vector<VstHostCall> callsFor(VstInt32 opcode, int index) const;
    // The controller changes the plug-in sent after the next block.
    std::vector<VstMidiEvent> sentAfterBlock();
    // From now on the host runs its idle at every poll of a tracking loop, as
    // hosts may when the editor asks them for idle time, and then calls
    // each with the number of that poll (1 first); idles inside it poll
    // nothing more.
    void idleInsideLoops(std::function<void(int poll)> each);

    VstTestHost host;
    Q9Edit* q9 = nullptr;
    Q9Editor* editor = nullptr;
    int parentToken = 0;
};

// True when the window's pixels in rect are image `image` of bitmap (images
// stacked vertically, imageHeight each).
bool showsImage(const OffscreenBackend& window, const CRect& rect, CBitmap* bitmap, int image, int imageHeight);

std::string screenPath(const std::string& name);
