#include "X11Backend.h"

#include "CFrame.h"
#include "X11PopupMenu.h"
#include "platform/vst2/VstKeys.h"

#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <X11/keysym.h>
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

// Xlib's default ends the process when a connection breaks. Ours breaking
// (the X server gone) only ends the editor: Xlib leaves the connection dead,
// every call on it returning at once, and the host, whose own connection
// breaks as well, decides how to go on.
void markLost(Display*, void* lost)
{
    if (lost)
        *static_cast<bool*>(lost) = true;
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

constexpr long kEvents = ExposureMask | ButtonPressMask | StructureNotifyMask;

// A key press as the kit's key code: the virtual key of the editing keys,
// else the character as a Unicode code point (0 for keys that type none).
VstKeyCode keyCodeOf(XKeyEvent& event)
{
    KeySym sym = NoSymbol;
    char typed[8];
    XLookupString(&event, typed, sizeof typed, &sym, nullptr);
    VstKeyCode key {0, 0, 0};
    switch (sym) {
    case XK_BackSpace:
        key.virt = VKEY_BACK;
        break;
    case XK_Delete:
    case XK_KP_Delete:
        key.virt = VKEY_DELETE;
        break;
    case XK_Return:
        key.virt = VKEY_RETURN;
        break;
    case XK_KP_Enter:
        key.virt = VKEY_ENTER;
        break;
    case XK_Escape:
        key.virt = VKEY_ESCAPE;
        break;
    case XK_Left:
    case XK_KP_Left:
        key.virt = VKEY_LEFT;
        break;
    case XK_Right:
    case XK_KP_Right:
        key.virt = VKEY_RIGHT;
        break;
    case XK_Home:
    case XK_KP_Home:
        key.virt = VKEY_HOME;
        break;
    case XK_End:
    case XK_KP_End:
        key.virt = VKEY_END;
        break;
    case XK_EuroSign:
        key.character = 0x20AC;
        break;
    default:
        // Latin-1 keysyms are their code points; others carry theirs.
        if (sym >= 0x20 && sym <= 0xFF)
            key.character = static_cast<VstInt32>(sym);
        else if ((sym & 0xFF000000) == 0x01000000)
            key.character = static_cast<VstInt32>(sym & 0xFFFFFF);
        break;
    }
    if (event.state & ShiftMask)
        key.modifier |= MODIFIER_SHIFT;
    if (event.state & ControlMask)
        key.modifier |= MODIFIER_CONTROL;
    if (event.state & Mod1Mask)
        key.modifier |= MODIFIER_ALTERNATE;
    return key;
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
    bool lostEarly = false;
    XSetIOErrorExitHandler(display, markLost, &lostEarly);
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
    XSelectInput(display, window, kEvents);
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
        return nullptr;
    }
    backend->lost = lostEarly;
    XSetIOErrorExitHandler(display, markLost, &backend->lost);
    return backend;
}

X11Backend::X11Backend(Display* display, Window window, int width, int height)
    : connection(display), child(window), surface(cairo_xlib_surface_create(display, window,
                                              DefaultVisual(display, DefaultScreen(display)), width, height)),
      resizeCursor(XCreateFontCursor(display, XC_sb_v_double_arrow)), waitCursor(XCreateFontCursor(display, XC_watch))
{
}

X11Backend::~X11Backend()
{
    endTextInput();
    release(connection);
    // Cairo spins for ever finishing a surface whose connection is gone,
    // and closing the connection would have it finish its own: the little
    // they hold stays behind, no longer pointing here.
    if (lost) {
        XSetIOErrorExitHandler(connection, markLost, nullptr);
        return;
    }
    cairo_surface_destroy(surface);
    XFreeCursor(connection, resizeCursor);
    XFreeCursor(connection, waitCursor);
    if (!gone)
        XDestroyWindow(connection, child);
    XSync(connection, False);
    XCloseDisplay(connection);
}

void X11Backend::poll(CFrame& frame, int timeoutMs)
{
    if (lost)
        return;
    if (timeoutMs > 0 && !XPending(connection)) {
        pollfd wait {ConnectionNumber(connection), POLLIN, 0};
        ::poll(&wait, 1, timeoutMs);
    }
    while (alive() && XPending(connection)) {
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
        case KeyPress:
            if (takingKeys) {
                frame.onKeyDown(keyCodeOf(event.xkey));
                if (frame.isClosed())
                    return;
            }
            break;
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
    if (alive() && XQueryPointer(connection, child, &root, &under, &rootX, &rootY, &x, &y, &state)) {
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
    if (!alive())
        return;
    copyArea(surface, backBuffer, area);
    XFlush(connection);
}

void X11Backend::restoreExposed(cairo_surface_t* backBuffer)
{
    if (!alive())
        return;
    XEvent event;
    bool restored = false;
    while (XCheckTypedWindowEvent(connection, child, Expose, &event)) {
        const XExposeEvent& e = event.xexpose;
        copyArea(surface, backBuffer, {e.x, e.y, e.x + e.width, e.y + e.height});
        restored = true;
    }
    // The editor takes no input while its owner waits: what was pressed
    // meanwhile is dropped here rather than handed to the views after. This
    // comes last, so that no press read with an exposure stays behind.
    while (XCheckWindowEvent(connection, child, ButtonPressMask | KeyPressMask, &event)) { }
    if (restored)
        XFlush(connection);
}

void X11Backend::setCursor(CCursorType cursor)
{
    if (!alive() || cursor == cursorShown)
        return;
    cursorShown = cursor;
    if (cursor == kCursorDefault)
        XUndefineCursor(connection, child);
    else
        XDefineCursor(connection, child, cursor == kCursorWait ? waitCursor : resizeCursor);
    // The wait cursor goes up before work that keeps this thread from
    // reading events.
    XFlush(connection);
}

int X11Backend::popupMenu(const std::vector<CMenuItem>& items, const CRect& button)
{
    return alive() ? runX11PopupMenu(connection, child, items, button, lost) : -1;
}

void X11Backend::beginTextInput()
{
    if (!alive() || takingKeys)
        return;
    takingKeys = true;
    XGetInputFocus(connection, &focusBefore, &revertBefore);
    XSelectInput(connection, child, kEvents | KeyPressMask);
    XSetInputFocus(connection, child, RevertToParent, CurrentTime);
    XFlush(connection);
}

void X11Backend::endTextInput()
{
    if (!takingKeys)
        return;
    takingKeys = false;
    if (!alive())
        return;
    XSelectInput(connection, child, kEvents);
    // Back to the window that had the keyboard (a window gone meanwhile only
    // raises an error that our handler counts).
    if (focusBefore != None)
        XSetInputFocus(connection, focusBefore, revertBefore, CurrentTime);
    XFlush(connection);
}
