/*
 * Gives a plug-in editor a plain top-level X window to live in. UseDisplay sets one file-wide
 * connection that Create reads, and Create returns null until it is set. The constructor makes a
 * 200×20 window that reports structure and focus events. Resize then moves it and fixes its size
 * to the editor's rectangle, asking the plug-in when that is empty. Show maps it, waits for the
 * map, and focuses the first child window.
 */
#include "X11Frame.h"

#include "IVSTPlug.h"

#include <X11/Xutil.h>

namespace {

// Shared by every frame Create makes.
Display* frameDisplay = nullptr;

}  // namespace

void X11Frame::UseDisplay(Display* display)
{
    frameDisplay = display;
}

IVSTWnd* X11Frame::Create(IVSTPlug* plug)
{
    return frameDisplay ? new X11Frame(frameDisplay, plug) : nullptr;
}

X11Frame::X11Frame(Display* display, IVSTPlug* plug) : display_(display), plug_(plug)
{
    const int screen = DefaultScreen(display_);
    window_ = XCreateSimpleWindow(display_, RootWindow(display_, screen), 0, 0, 200, 20, 0,
        BlackPixel(display_, screen), BlackPixel(display_, screen));
    XStoreName(display_, window_, "StandHost");
    XSelectInput(display_, window_, StructureNotifyMask | FocusChangeMask);
}

X11Frame::~X11Frame() noexcept(false)
{
    XDestroyWindow(display_, window_);
    XFlush(display_);
}

void X11Frame::Resize(const TPoint* position, const TRect* rect)
{
    editorRect_ = *rect;
    TPoint at = *position;
    // A zero in either coordinate makes the frame keep its current place on the root window
    // instead.
    if (at.X() == 0 || at.Y() == 0) {
        Window child;
        int x = 0, y = 0;
        XTranslateCoordinates(display_, window_, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
        at.Set(x, y);
    }
    // An empty rectangle is replaced by the plug-in's own; if that is still empty, the window is
    // left as it was, though editorRect_ has already been overwritten.
    if (editorRect_.IsEmpty()) {
        ERect* asked = nullptr;
        if (plug_->EditGetRect(&asked))
            editorRect_.Set(asked->left, asked->top, asked->right, asked->bottom);
        if (editorRect_.IsEmpty())
            return;
    }
    const auto width = static_cast<unsigned>(editorRect_.Width());
    const auto height = static_cast<unsigned>(editorRect_.Height());
    // Without a resize border the window keeps the editor's size.
    XSizeHints hints {};
    // Equal minimum and maximum sizes keep the window manager from letting the user resize the
    // frame.
    hints.flags = PPosition | PMinSize | PMaxSize;
    hints.x = at.X();
    hints.y = at.Y();
    hints.min_width = hints.max_width = static_cast<int>(width);
    hints.min_height = hints.max_height = static_cast<int>(height);
    XSetWMNormalHints(display_, window_, &hints);
    XMoveResizeWindow(display_, window_, at.X(), at.Y(), width, height);
    XFlush(display_);
}

// The text is ignored; the name set in the constructor stays.
void X11Frame::SetTitle(const char*) { }

void* X11Frame::GetWindow()
{
    return reinterpret_cast<void*>(window_);
}

void X11Frame::FocusEditor()
{
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    // Focus goes to the first child XQueryTree reports, if any; the child list is freed either
    // way.
    if (XQueryTree(display_, window_, &root, &parent, &children, &count) && count > 0)
        XSetInputFocus(display_, children[0], RevertToParent, CurrentTime);
    if (children)
        XFree(children);
}

void X11Frame::Show()
{
    XMapRaised(display_, window_);
    XEvent event;
    // Blocks on this window's structure events, which the constructor selected, and discards those
    // before MapNotify, such as configure events.
    do
        XWindowEvent(display_, window_, StructureNotifyMask, &event);
    while (event.type != MapNotify);
    FocusEditor();
    XFlush(display_);
}

int X11Frame::ChildCount() const
{
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    // count starts at 0, so a failed query reports no children.
    XQueryTree(display_, window_, &root, &parent, &children, &count);
    if (children)
        XFree(children);
    return static_cast<int>(count);
}
