#pragma once

#include <X11/Xlib.h>

#include <functional>

// Looking at the test's own windows from the X server's side, through the
// toolkit's connection.
namespace xtest {

// Runs the toolkit's loop until done() holds or the time is up; answers done().
bool PumpUntil(const std::function<bool()>& done, double seconds = 5.0);
// Runs the toolkit's loop for this long.
void Pump(double seconds);

bool Viewable(Window window);
Window ParentOf(Window window);
// Position on the root window and size.
struct Geometry {
    int x, y, width, height;
};
Geometry GeometryOf(Window window);

// What a window manager does when the user clicks the close box.
void SendCloseRequest(Window frame);
// A synthetic key press and release, as if typed into the window.
void SendKey(Window window, unsigned keysym);

}  // namespace xtest
