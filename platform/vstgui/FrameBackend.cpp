/*
 * Chooses and builds a frame's backend, in memory when off-screen is selected and otherwise an X11
 * child window, and supplies a Cairo copy of a back-buffer area onto a window surface.
 */
#include "FrameBackend.h"

#include "OffscreenBackend.h"
#include "X11Backend.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

std::atomic<bool> offscreenChosen {false};

bool offscreen()
{
    // A choice made in code wins; otherwise the environment variable decides, read anew on each
    // call.
    if (offscreenChosen.load())
        return true;
    const char* choice = std::getenv("Q9_VSTGUI");
    return choice && std::strcmp(choice, "offscreen") == 0;
}

}  // namespace

void useOffscreen(bool chosen)
{
    offscreenChosen.store(chosen);
}

std::unique_ptr<FrameBackend> makeFrameBackend(void* parent, int width, int height)
{
    if (offscreen()) {
        auto backend = std::unique_ptr<OffscreenBackend>(new (std::nothrow) OffscreenBackend(width, height));
        // A surface Cairo failed to create yields no backend rather than one that cannot draw.
        if (backend && cairo_surface_status(backend->window()) != CAIRO_STATUS_SUCCESS)
            backend.reset();
        return backend;
    }
    return X11Backend::create(reinterpret_cast<unsigned long>(parent), width, height);
}

void copyArea(cairo_surface_t* window, cairo_surface_t* backBuffer, const CRect& area)
{
    cairo_t* cr = cairo_create(window);
    cairo_rectangle(cr, area.left, area.top, area.width(), area.height());
    cairo_clip(cr);
    cairo_set_source_surface(cr, backBuffer, 0, 0);
    // SOURCE replaces the window's pixels inside the clip instead of blending over them.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    // Completes the drawing on the window surface before it is used elsewhere.
    cairo_surface_flush(window);
}
