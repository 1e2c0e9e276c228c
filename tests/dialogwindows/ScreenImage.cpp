/*
 * Reads back what the test's own windows show: Grab forces a redraw, flushes and syncs with the X
 * server before reading RGB pixels, and WindowTitled finds a shown window by its label.
 */
#include "ScreenImage.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include <cstring>

Image Grab(Fl_Window& window, int x, int y, int w, int h)
{
    window.redraw();
    Fl::flush();
    XSync(fl_display, False);
    window.make_current();
    // Three bytes per pixel, in rows of w from the rectangle's top-left.
    Image image {w, h, std::vector<unsigned char>(3u * w * h)};
    fl_read_image(image.rgb.data(), x, y, w, h);
    return image;
}

Fl_Window* WindowTitled(const char* title)
{
    for (Fl_Window* w = Fl::first_window(); w; w = Fl::next_window(w))
        if (w->label() && std::strcmp(w->label(), title) == 0)
            return w;
    return nullptr;
}
