#pragma once

#include <X11/Xlib.h>

// What a window manager sends when the user clicks a window's close box
// (WM_DELETE_WINDOW); flushed, so it is on its way when this returns.
void SendCloseRequest(Display* display, Window window);
