// xwait WHAT [TITLE]: waits up to twenty seconds until the screen shows what
// a test's next key is meant for, so that no key is sent before its window
// can take it. Exit status 0 when it came, 1 when the time ran out.
//   popup      a popup (an open menu) is on the screen
//   popups N   N popups or more: a submenu is open too
//   nopopup    no popup is on the screen
//   focus T    keys typed now reach the top-level window titled T
//   covered T  the window titled T lies under a modal cover (a mapped
//              input-only window within it): it takes no input now
//   uncovered T  no such cover lies over it: it takes input again
#include <X11/Xlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

// A popup is a mapped top-level window that no window manager may manage.
int PopupsShown(Display* display)
{
    Window root, up, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &up, &children, &count))
        return 0;
    int shown = 0;
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes attributes;
        shown += XGetWindowAttributes(display, children[i], &attributes) && attributes.override_redirect &&
            attributes.map_state == IsViewable && attributes.width > 1 && attributes.height > 1;
    }
    if (children)
        XFree(children);
    return shown;
}

bool Titled(Display* display, Window window, const char* title)
{
    char* name = nullptr;
    const bool same = XFetchName(display, window, &name) && name && std::strcmp(name, title) == 0;
    if (name)
        XFree(name);
    return same;
}

bool FocusWithin(Display* display, const char* title)
{
    Window window = 0;
    int revert = 0;
    XGetInputFocus(display, &window, &revert);
    // With the focus following the pointer, or on the root (where a focused
    // window that went away leaves it), keys go where the pointer is.
    if (window == PointerRoot || window == DefaultRootWindow(display)) {
        Window root, child;
        int x, y, inX, inY;
        unsigned mask;
        window =
            XQueryPointer(display, DefaultRootWindow(display), &root, &child, &x, &y, &inX, &inY, &mask) ? child : None;
    }
    while (window != None && window != PointerRoot && window != DefaultRootWindow(display)) {
        if (Titled(display, window, title))
            return true;
        Window root, up, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(display, window, &root, &up, &children, &count))
            return false;
        if (children)
            XFree(children);
        window = up;
    }
    return false;
}

// Whether a mapped input-only window lies within the window titled title,
// looking from window down; inside: window lies within that one already.
bool CoverWithin(Display* display, Window window, const char* title, bool inside)
{
    inside = inside || Titled(display, window, title);
    XWindowAttributes attributes;
    if (inside && XGetWindowAttributes(display, window, &attributes) && attributes.c_class == InputOnly &&
        attributes.map_state == IsViewable)
        return true;
    Window root, up, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, window, &root, &up, &children, &count))
        return false;
    bool covered = false;
    for (unsigned i = 0; i < count && !covered; ++i)
        covered = CoverWithin(display, children[i], title, inside);
    if (children)
        XFree(children);
    return covered;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string what = argc > 1 ? argv[1] : "";
    if (!(argc == 2 && (what == "popup" || what == "nopopup")) &&
        !(argc == 3 && (what == "focus" || what == "popups" || what == "covered" || what == "uncovered"))) {
        std::fprintf(stderr, "usage: xwait popup|popups N|nopopup|focus TITLE|covered TITLE|uncovered TITLE\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "xwait: cannot open the display\n");
        return 1;
    }
    // Windows come and go while it looks: one gone meanwhile is no error.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    const int popups = what == "popup" ? 1 : what == "popups" ? std::atoi(argv[2]) : 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (;;) {
        const bool came = what == "focus" ? FocusWithin(display, argv[2])
            : what == "covered"           ? CoverWithin(display, DefaultRootWindow(display), argv[2], false)
            : what == "uncovered"         ? !CoverWithin(display, DefaultRootWindow(display), argv[2], false)
            : what == "nopopup"           ? PopupsShown(display) == 0
                                          : PopupsShown(display) >= popups;
        if (came || std::chrono::steady_clock::now() > end) {
            if (!came)
                std::fprintf(stderr, "xwait: no %s after 20 s\n", what.c_str());
            XCloseDisplay(display);
            return came ? 0 : 1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}
