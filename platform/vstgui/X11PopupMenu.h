// A popup menu as an override-redirect window of its own below a button of
// the frame's window, with the pointer and keyboard grabbed while it shows.
// Long menus run in columns of 24 entries (two banks of programs), so that
// 120 names fit a 1024 x 768 screen.
#pragma once

#include "FrameBackend.h"

#include <X11/Xlib.h>

// The entry chosen with a release over it, or -1 for Escape, a press
// outside the menu, or lost turning true (the connection broke).
int runX11PopupMenu(
    Display* display, Window frameWindow, const std::vector<CMenuItem>& items, const CRect& button, const bool& lost);
