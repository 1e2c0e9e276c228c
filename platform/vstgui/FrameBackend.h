// Where a frame's pixels go and where its input comes from: an X11 child
// window of the host's, or an image in memory with scripted input for tests.
#pragma once

#include "VguiGeometry.h"

#include <cairo.h>

#include <memory>
#include <string>
#include <vector>

class CFrame;

// One entry of a popup menu as it is shown (Windows-1252 text).
struct CMenuItem {
    std::string text;
    bool separator = false;
    bool checked = false;
};

class FrameBackend {
public:
    virtual ~FrameBackend() = default;
    // Reads what arrived, waiting up to timeoutMs for the first event, and
    // hands button presses and exposed areas to the frame.
    virtual void poll(CFrame& frame, int timeoutMs) = 0;
    // The buttons and modifiers held now, and the pointer in frame pixels.
    virtual int buttons() = 0;
    virtual CPoint pointer() = 0;
    // A monotonic millisecond count.
    virtual long long milliseconds() = 0;
    // Copies an area of the back buffer to the screen.
    virtual void present(cairo_surface_t* backBuffer, const CRect& area) = 0;
    // Copies the back buffer to where the screen lost it, handing no other
    // event on: presses and keys that came meanwhile are dropped.
    virtual void restoreExposed(cairo_surface_t* backBuffer) = 0;
    virtual void setCursor(CCursorType cursor) = 0;
    // Shows a popup menu below button (frame pixels) and waits: the index
    // chosen, or -1 when none was.
    virtual int popupMenu(const std::vector<CMenuItem>& items, const CRect& button) = 0;
    // While an edit box is open the window takes the keyboard; afterwards
    // keys go back to where they went before.
    virtual void beginTextInput() = 0;
    virtual void endTextInput() = 0;
    // False once the window is gone; nothing is drawn then.
    virtual bool alive() = 0;
};

// The backend for a new frame: off-screen when chosen (useOffscreen, or
// Q9_VSTGUI=offscreen in the environment), else an X11 child of parent.
// Null when no window can be made (no display, a parent that is not a live
// window).
// Copies area of the back buffer onto a window's surface.
void copyArea(cairo_surface_t* window, cairo_surface_t* backBuffer, const CRect& area);

std::unique_ptr<FrameBackend> makeFrameBackend(void* parent, int width, int height);
void useOffscreen(bool offscreen);
