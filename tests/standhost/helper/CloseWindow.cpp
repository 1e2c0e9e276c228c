// close-window TITLE: waits up to ten seconds for a top-level window with
// this title and asks it to close, as a window manager's close box does
// (WM_DELETE_WINDOW). Exit status 0 when it was asked, 1 otherwise.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "CloseRequest.h"

namespace {

Window Find(Display* display, Window parent, const char* title)
{
    Window root, up, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, parent, &root, &up, &children, &count))
        return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        char* name = nullptr;
        if (XFetchName(display, children[i], &name) && name) {
            if (std::strcmp(name, title) == 0)
                found = children[i];
            XFree(name);
        }
    }
    if (children)
        XFree(children);
    return found;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
        return 1;
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return 1;
    Window window = 0;
    for (int i = 0; i < 200 && !window; ++i) {
        window = Find(display, DefaultRootWindow(display), argv[1]);
        if (!window)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (!window) {
        std::fprintf(stderr, "close-window: no window \"%s\"\n", argv[1]);
        return 1;
    }
    SendCloseRequest(display, window);
    XCloseDisplay(display);
    return 0;
}
