#include "X11Backend.h"

#include "CFrame.h"

#include <X11/cursorfont.h>
#include <cairo-xlib.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

namespace {

// Xlib's error handler is one per process and the host may have its own:
// errors on our connections are only counted, all others go on to the
// handler that was there before.
std::mutex connectionsLock;
std::vector<Display*> ourConnections;
XErrorHandler previousHandler = nullptr;
bool handlerInstalled = false;

bool isOurs(Display* display)
{
    std::lock_guard lock(connectionsLock);
    return std::find(ourConnections.begin(), ourConnections.end(), display) != ourConnections.end();
}

int onError(Display* display, XErrorEvent* error)
{
    if (isOurs(display) || !previousHandler)
        return 0;
    return previousHandler(display, error);
}

void adopt(Display* display)
{
    std::lock_guard lock(connectionsLock);
    ourConnections.push_back(display);
    if (!handlerInstalled) {
        previousHandler = XSetErrorHandler(onError);
        handlerInstalled = true;
    }
}

void release(Display* display)
{
    std::lock_guard lock(connectionsLock);
    std::erase(ourConnections, display);
}

int kitButtons(unsigned int state)
{
    int buttons = 0;
    if (state & Button1Mask)
        buttons |= kLButton;
    if (state & Button2Mask)
        buttons |= kMButton;
    if (state & Button3Mask)
        buttons |= kRButton;
    if (state & ShiftMask)
        buttons |= kShift;
    if (state & ControlMask)
        buttons |= kControl;
    if (state & Mod1Mask)
        buttons |= kAlt;
    return buttons;
}

int pressedButton(unsigned int button)
{
    switch (button) {
    case Button1:
        return kLButton;
    case Button2:
        return kMButton;
    case Button3:
        return kRButton;
    default:
        return 0;
    }
}

}  // namespace

std::unique_ptr<X11Backend> X11Backend::create(unsigned long parent, int width, int height)
{
    const char* name = std::getenv("DISPLAY");
    if (!parent || !name || !*name)
        return nullptr;
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return nullptr;
    adopt(display);
    XWindowAttributes attributes;
    // A parent that is not a window on this display answers 0 here, with the
    // error counted by our handler.
    if (!XGetWindowAttributes(display, parent, &attributes)) {
        release(display);
        XCloseDisplay(display);
        return nullptr;
    }
    const Window window = XCreateSimpleWindow(display, parent, 0, 0, width, height, 0, 0, 0);
    XSelectInput(display, window, ExposureMask | ButtonPressMask | StructureNotifyMask);
    XMapWindow(display, window);
    XSync(display, False);
    XWindowAttributes made;
    if (!XGetWindowAttributes(display, window, &made)) {
        release(display);
        XCloseDisplay(display);
        return nullptr;
    }
    std::unique_ptr<X11Backend> backend(new (std::nothrow) X11Backend(display, window, width, height));
    if (!backend) {
        XDestroyWindow(display, window);
        release(display);
        XCloseDisplay(display);
    }
    return backend;
}

X11Backend::X11Backend(Display* display, Window window, int width, int height)
    : connection(display), child(window), surface(cairo_xlib_surface_create(display, window,
                                              DefaultVisual(display, DefaultScreen(display)), width, height)),
      resizeCursor(XCreateFontCursor(display, XC_sb_v_double_arrow))
{
}

X11Backend::~X11Backend()
{
    cairo_surface_destroy(surface);
    XFreeCursor(connection, resizeCursor);
    if (!gone)
        XDestroyWindow(connection, child);
    XSync(connection, False);
    release(connection);
    XCloseDisplay(connection);
}

void X11Backend::poll(CFrame& frame, int timeoutMs)
{
    if (timeoutMs > 0 && !XPending(connection)) {
        pollfd wait {ConnectionNumber(connection), POLLIN, 0};
        ::poll(&wait, 1, timeoutMs);
    }
    while (!gone && XPending(connection)) {
        XEvent event;
        XNextEvent(connection, &event);
        switch (event.type) {
        case Expose:
            frame.invalidate({event.xexpose.x, event.xexpose.y, event.xexpose.x + event.xexpose.width,
                event.xexpose.y + event.xexpose.height});
            break;
        case DestroyNotify:
            if (event.xdestroywindow.window == child)
                gone = true;
            break;
        case ButtonPress: {
            const int button = pressedButton(event.xbutton.button);
            if (!button)
                break;
            pointerAt = {event.xbutton.x, event.xbutton.y};
            pointerButtons = kitButtons(event.xbutton.state) | button;
            frame.mouseDown(pointerAt, pointerButtons);
            if (frame.isClosed())
                return;
            break;
        }
        default:
            break;
        }
    }
}

void X11Backend::queryPointer()
{
    Window root, under;
    int rootX, rootY, x, y;
    unsigned int state;
    if (!gone && XQueryPointer(connection, child, &root, &under, &rootX, &rootY, &x, &y, &state)) {
        pointerAt = {x, y};
        pointerButtons = kitButtons(state);
    } else {
        pointerButtons = 0;
    }
}

int X11Backend::buttons()
{
    queryPointer();
    return pointerButtons;
}

CPoint X11Backend::pointer()
{
    queryPointer();
    return pointerAt;
}

long long X11Backend::milliseconds()
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
}

void X11Backend::present(cairo_surface_t* backBuffer, const CRect& area)
{
    if (gone)
        return;
    copyArea(surface, backBuffer, area);
    XFlush(connection);
}

void X11Backend::setCursor(CCursorType cursor)
{
    if (gone || cursor == cursorShown)
        return;
    cursorShown = cursor;
    if (cursor == kCursorVSize)
        XDefineCursor(connection, child, resizeCursor);
    else
        XUndefineCursor(connection, child);
    XFlush(connection);
}
