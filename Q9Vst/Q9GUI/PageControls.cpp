/*
 * Keeps a page's controls in a 64-slot table indexed by tag. Each control gets its value and
 * default before it goes into the frame, and removeAll takes every slot out of the frame with
 * removeView(…, true).
 */
#include "PageControls.h"

#include "Q9Vst/OxV/OxVMidiControl.h"
#include "platform/vstgui/CFrame.h"

CRect placedRect(int x, int y, const CBitmap* bitmap, int images)
{
    const int width = bitmap ? bitmap->getWidth() : 0;
    // images is the number of frames stacked vertically: a 40 x 120 bitmap with 3 images gives a
    // 40 x 40 rect at (x, y).
    const int height = bitmap ? bitmap->getHeight() / images : 0;
    return {x, y, x + width, y + height};
}

void PageControls::add(CControl* control, float value, int controller)
{
    // Tags outside 0..63 are dropped, so get and removeAll never see them.
    if (!control || control->getTag() < 0 || control->getTag() >= kSlots)
        return;
    control->setValue(value);
    control->setDefaultValue(value);
    // Only controls that also derive from OxVMidiControl take the controller number.
    if (auto* midi = dynamic_cast<OxVMidiControl*>(control))
        midi->midiController = controller;
    slots[control->getTag()] = control;
    frame->addView(control);
}

void PageControls::removeAll()
{
    for (CControl*& control : slots) {
        if (control && frame)
            frame->removeView(control, true);
        control = nullptr;
    }
}
