/*
 * Implements the cover and the placement helpers on X11, through the toolkit's display connection.
 * The constructor maps an input-only window raised inside the owner's client window, and the
 * destructor destroys it. The cover therefore lasts exactly as long as the ModalCover object.
 * ShowModal waits up to two seconds for the window to become viewable before giving it the
 * keyboard focus.
 */
#include "ModalCover.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>

#include <chrono>

namespace framework {

ModalCover::ModalCover(const OwnerWindow* owner)
{
    if (!owner || !owner->client || !fl_display)
        return;
    // An input-only window above the editor's: clicks land on it and go no
    // further, since it asks for none and its parent asks for none either.
    XSetWindowAttributes attributes {};
    cover_ =
        XCreateWindow(fl_display, owner->client, 0, 0, 0x4000, 0x4000, 0, 0, InputOnly, CopyFromParent, 0, &attributes);
    XMapRaised(fl_display, cover_);
    XFlush(fl_display);
}

ModalCover::~ModalCover()
{
    // cover_ stays zero when the constructor returned early, so there is nothing to destroy.
    if (cover_) {
        XDestroyWindow(fl_display, cover_);
        XFlush(fl_display);
    }
}

void CentreOn(Fl_Window& window, const OwnerWindow* owner)
{
    int x, y, width, height;
    // An owner with no positive width has no usable geometry, so the screen is used instead.
    if (owner && owner->width > 0) {
        x = owner->x;
        y = owner->y;
        width = owner->width;
        height = owner->height;
    } else {
        Fl::screen_xywh(x, y, width, height);
    }
    int left = x + (width - window.w()) / 2;
    int top = y + (height - window.h()) / 2;
    // Negative positions are clamped: a 400-wide window on a 300-wide owner at x 0 would start at
    // -50 and is placed at 0.
    window.position(left < 0 ? 0 : left, top < 0 ? 0 : top);
}

void ShowModal(Fl_Window& window)
{
    window.set_modal();
    window.show();
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    // If the window is never viewable within two seconds, or is hidden first, the function returns
    // without setting the focus.
    while (window.shown() && std::chrono::steady_clock::now() < give_up) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(fl_display, fl_xid(&window), &attributes) && attributes.map_state == IsViewable) {
            XSetInputFocus(fl_display, fl_xid(&window), RevertToParent, CurrentTime);
            XFlush(fl_display);
            return;
        }
        Fl::wait(0.01);
    }
}

}  // namespace framework
