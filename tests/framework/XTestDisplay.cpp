/*
 * Helpers for window tests that work through the toolkit's own connection, fl_display. PumpUntil
 * runs Fl::wait in 10 ms steps until its predicate holds or the time runs out. The query helpers
 * call XSync first, so requests made earlier are handled before the state is read. SendKey and
 * SendCloseRequest deliver synthetic events to a window.
 */
#include "XTestDisplay.h"

#include "CloseRequest.h"

#include <FL/Fl.H>
#include <FL/x.H>

#include <chrono>

namespace xtest {

bool PumpUntil(const std::function<bool()>& done, double seconds)
{
    // The predicate is checked before the deadline, so the answer is true whenever it already
    // holds, even with zero seconds.
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        Fl::wait(0.01);
    }
    return true;
}

void Pump(double seconds)
{
    PumpUntil([] { return false; }, seconds);
}

bool Viewable(Window window)
{
    XSync(fl_display, False);
    XWindowAttributes attributes;
    // A failed XGetWindowAttributes returns zero, which gives false here.
    return XGetWindowAttributes(fl_display, window, &attributes) && attributes.map_state == IsViewable;
}

Window ParentOf(Window window)
{
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    // Only the parent is used; the list of children is freed at once.
    XQueryTree(fl_display, window, &root, &parent, &children, &count);
    if (children) {
        XFree(children);
    }
    return parent;
}

Geometry GeometryOf(Window window)
{
    XSync(fl_display, False);
    XWindowAttributes attributes;
    XGetWindowAttributes(fl_display, window, &attributes);
    Window child;
    Geometry geometry {0, 0, attributes.width, attributes.height};
    // Translates the window's origin to root coordinates; width and height come from the
    // attributes.
    XTranslateCoordinates(fl_display, window, attributes.root, 0, 0, &geometry.x, &geometry.y, &child);
    return geometry;
}

void SendCloseRequest(Window frame)
{
    ::SendCloseRequest(fl_display, frame);
}

void SendKey(Window window, unsigned keysym)
{
    XEvent event {};
    event.xkey.display = fl_display;
    event.xkey.window = window;
    event.xkey.root = RootWindow(fl_display, fl_screen);
    event.xkey.same_screen = True;
    event.xkey.keycode = XKeysymToKeycode(fl_display, keysym);
    event.xkey.time = CurrentTime;
    event.xkey.type = KeyPress;
    XSendEvent(fl_display, window, True, KeyPressMask, &event);
    event.xkey.type = KeyRelease;
    XSendEvent(fl_display, window, True, KeyReleaseMask, &event);
    // Flushes at once, because no event loop may run before the test checks the result.
    XFlush(fl_display);
}

}  // namespace xtest
