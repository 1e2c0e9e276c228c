// The controls of a page by tag (0 to 63): each goes into the page's frame,
// on top of what is there, and the page takes them all out again when it
// goes.
#pragma once

#include "platform/vstgui/CView.h"

#include <array>

class CFrame;

// A control's place from its left top corner and its bitmap's width and
// image height.
CRect placedRect(int x, int y, const CBitmap* bitmap, int images);

class PageControls {
public:
    static constexpr int kSlots = 64;

    explicit PageControls(CFrame* frame) : frame(frame) { }
    // Value and default value, the controller number of an organ control,
    // then into the frame. A null control (not made) is left out.
    void add(CControl* control, float value, int controller);
    CControl* get(int tag) const { return tag >= 0 && tag < kSlots ? slots[tag] : nullptr; }
    // Every control out of the frame and deleted.
    void removeAll();

private:
    CFrame* frame;
    std::array<CControl*, kSlots> slots {};
};
