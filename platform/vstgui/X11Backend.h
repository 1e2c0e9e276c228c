// A frame in an X11 child window of the host's window, on a display
// connection of its own. Events are read only when the editor polls; drags
// read the real pointer, so a release that the host swallowed cannot hold a
// loop. An X error on our connection is noted, never fatal to the host, and
// so is the connection lost: the editor then makes no X call again and
// every call on it does nothing. The window selects key events only while
// an edit box is open; all other keys go on to the host's window.
#pragma once

#include "FrameBackend.h"

#include <X11/Xlib.h>

class X11Backend : public FrameBackend {
public:
    // Null without a display, or when parent is not a live window there.
    static std::unique_ptr<X11Backend> create(unsigned long parent, int width, int height);
    ~X11Backend() override;

    Window window() const { return child; }
    Display* display() const { return connection; }

    void poll(CFrame& frame, int timeoutMs) override;
    int buttons() override;
    CPoint pointer() override;
    long long milliseconds() override;
    void present(cairo_surface_t* backBuffer, const CRect& area) override;
    void restoreExposed(cairo_surface_t* backBuffer) override;
    void setCursor(CCursorType cursor) override;
    bool alive() override { return !gone && !lost; }
    int popupMenu(const std::vector<CMenuItem>& items, const CRect& button) override;
    void beginTextInput() override;
    void endTextInput() override;

private:
    X11Backend(Display* display, Window window, int width, int height);
    void queryPointer();

    Display* connection;
    Window child;
    cairo_surface_t* surface;
    Cursor resizeCursor;
    Cursor waitCursor;
    CCursorType cursorShown = kCursorDefault;
    int pointerButtons = 0;
    CPoint pointerAt;
    // The window destroyed; the connection to the display lost.
    bool gone = false;
    bool lost = false;
    bool takingKeys = false;
    Window focusBefore = None;
    int revertBefore = RevertToParent;
};
