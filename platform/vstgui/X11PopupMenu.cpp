/*
 * Shows a popup menu in an override-redirect window of its own, just below a button of the frame's
 * window, and returns the index chosen or -1. The entries' texts are converted once from CP1252 to
 * UTF-8 and measured to size a grid of columns. The window is then placed on the screen and the
 * pointer and keyboard are grabbed. A loop takes only the menu window's events: it repaints on
 * exposure and motion, and it ends on a choice, a press outside, Escape or a lost connection.
 * Between batches it waits up to 50 ms on the connection. Unless the connection was lost, the
 * grabs, surface and window are released before returning.
 */
#include "X11PopupMenu.h"

#include "Cp1252.h"

#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <cairo-xlib.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

// A column holds 24 rows of 16 pixels, so a full column is 384 pixels high.
constexpr int kRowHeight = 16;
constexpr int kRowsPerColumn = 24;
constexpr int kCheckWidth = 16;
constexpr double kFontSize = 11;

struct Layout {
    int columns;
    int rows;
    int columnWidth;
    int width() const { return columns * columnWidth; }
    int height() const { return rows * kRowHeight; }
};

void selectFont(cairo_t* cr)
{
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, kFontSize);
}

// Measures the texts on a 1 x 1 scratch surface, because no window exists yet. Example: 30 entries
// give rows = min(30, 24) = 24 and columns = (30 + 23) / 24 = 2. If the widest text advances 100
// pixels, columnWidth = 16 + 100 + 12 = 128, and the menu is 256 x 384.
Layout layOut(const std::vector<CMenuItem>& items, const std::vector<std::string>& texts)
{
    const int count = static_cast<int>(items.size());
    const int rows = std::min(count, kRowsPerColumn);
    const int columns = (count + kRowsPerColumn - 1) / kRowsPerColumn;
    cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
    cairo_t* cr = cairo_create(scratch);
    selectFont(cr);
    // Starting at 40 keeps a column at least 16 + 40 + 12 = 68 pixels wide when every text is
    // short or empty.
    double widest = 40;
    for (const std::string& text : texts) {
        cairo_text_extents_t extents;
        cairo_text_extents(cr, text.c_str(), &extents);
        widest = std::max(widest, extents.x_advance);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(scratch);
    return {columns, rows, kCheckWidth + static_cast<int>(widest) + 12};
}

// The entry under (x, y) in the menu window, or -1.
int entryAt(const Layout& layout, int count, int x, int y)
{
    if (x < 0 || y < 0 || x >= layout.width() || y >= layout.height())
        return -1;
    // Example with columnWidth 128: the point (130, 40) lies in column 1 and row 2, giving index
    // 24 + 2 = 26. The last column has empty cells below its last entry, and those are rejected by
    // the count check.
    const int index = (x / layout.columnWidth) * kRowsPerColumn + y / kRowHeight;
    return index < count ? index : -1;
}

void paint(cairo_surface_t* surface, const Layout& layout, const std::vector<CMenuItem>& items,
    const std::vector<std::string>& texts, int highlighted)
{
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 0.93, 0.93, 0.92);
    cairo_paint(cr);
    selectFont(cr);
    for (std::size_t i = 0; i < items.size(); ++i) {
        // The index gives the column as i / 24 and the row as i % 24, the same mapping that
        // entryAt inverts.
        const double x = static_cast<double>(i / kRowsPerColumn) * layout.columnWidth;
        const double y = static_cast<double>(i % kRowsPerColumn) * kRowHeight;
        // A separator is drawn as a grey line across the middle of its row and is never
        // highlighted.
        if (items[i].separator) {
            cairo_set_source_rgb(cr, 0.6, 0.6, 0.6);
            cairo_rectangle(cr, x + 4, y + kRowHeight / 2, layout.columnWidth - 8, 1);
            cairo_fill(cr);
            continue;
        }
        const bool lit = static_cast<int>(i) == highlighted;
        if (lit) {
            cairo_set_source_rgb(cr, 0.2, 0.35, 0.6);
            cairo_rectangle(cr, x, y, layout.columnWidth, kRowHeight);
            cairo_fill(cr);
        }
        lit ? cairo_set_source_rgb(cr, 1, 1, 1) : cairo_set_source_rgb(cr, 0, 0, 0);
        if (items[i].checked) {
            cairo_move_to(cr, x + 4, y + 8);
            cairo_line_to(cr, x + 7, y + 12);
            cairo_line_to(cr, x + 12, y + 4);
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
        }
        // The text starts after the check-mark space, with its baseline 12 pixels into the
        // 16-pixel row.
        cairo_move_to(cr, x + kCheckWidth, y + 12);
        cairo_show_text(cr, texts[i].c_str());
    }
    cairo_set_source_rgb(cr, 0.4, 0.4, 0.4);
    cairo_set_line_width(cr, 1);
    // The half-pixel offset puts the 1-pixel border on whole pixels inside the window's edge.
    cairo_rectangle(cr, 0.5, 0.5, layout.width() - 1, layout.height() - 1);
    cairo_stroke(cr);
    cairo_destroy(cr);
    // Flushing pushes cairo's drawing out to the X surface before the loop goes back to waiting.
    cairo_surface_flush(surface);
}

bool grab(Display* display, Window menu)
{
    // Another client may hold a grab for a moment (a window manager).
    constexpr unsigned int kPointerEvents = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;
    // Up to 20 attempts 10 ms apart, about 200 ms in all, before giving up. The keyboard is
    // grabbed only once the pointer grab has succeeded.
    for (int attempt = 0; attempt < 20; ++attempt) {
        if (XGrabPointer(display, menu, False, kPointerEvents, GrabModeAsync, GrabModeAsync, None, None, CurrentTime) ==
            GrabSuccess) {
            XGrabKeyboard(display, menu, False, GrabModeAsync, GrabModeAsync, CurrentTime);
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// Predicate for XCheckIfEvent that picks only the menu window's events. The frame's events stay
// queued for its own polling.
Bool forMenu(Display*, XEvent* event, XPointer menu)
{
    return event->xany.window == *reinterpret_cast<Window*>(menu);
}

}  // namespace

int runX11PopupMenu(
    Display* display, Window frameWindow, const std::vector<CMenuItem>& items, const CRect& button, const bool& lost)
{
    // An empty list opens no window.
    if (items.empty())
        return -1;
    std::vector<std::string> texts;
    texts.reserve(items.size());
    for (const CMenuItem& item : items)
        texts.push_back(cp1252ToUtf8(item.text));
    const Layout layout = layOut(items, texts);
    const int screen = DefaultScreen(display);
    const int screenWidth = DisplayWidth(display, screen);
    const int screenHeight = DisplayHeight(display, screen);
    int x = 0, y = 0;
    Window unused;
    // Converts the button's bottom-left corner to root coordinates, so the menu opens under the
    // button.
    XTranslateCoordinates(
        display, frameWindow, RootWindow(display, screen), button.left, button.bottom, &x, &y, &unused);
    // Keeps the menu on screen. Example: on a 1024-pixel-wide screen, a 300-pixel-wide menu at x =
    // 900 moves to 724. A menu wider than the screen starts at 0.
    x = std::max(0, std::min(x, screenWidth - layout.width()));
    y = std::max(0, std::min(y, screenHeight - layout.height()));

    XSetWindowAttributes attributes {};
    attributes.override_redirect = True;
    attributes.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask | KeyPressMask;
    Window menu = XCreateWindow(display, RootWindow(display, screen), x, y, layout.width(), layout.height(), 0,
        CopyFromParent, InputOutput, CopyFromParent, CWOverrideRedirect | CWEventMask, &attributes);
    XMapRaised(display, menu);
    cairo_surface_t* surface =
        cairo_xlib_surface_create(display, menu, DefaultVisual(display, screen), layout.width(), layout.height());
    // With the pointer grabbed to the menu, clicks anywhere arrive here with menu-relative
    // coordinates. A press outside therefore shows up as an entryAt of -1.
    grab(display, menu);
    const int count = static_cast<int>(items.size());
    int highlighted = -1;
    int chosen = -1;
    bool done = false;
    // lost is read through the reference on every pass, because the connection's I/O error handler
    // sets it during Xlib calls.
    while (!done && !lost) {
        XEvent event;
        while (!done && !lost && XCheckIfEvent(display, &event, forMenu, reinterpret_cast<XPointer>(&menu))) {
            switch (event.type) {
            case Expose:
                paint(surface, layout, items, texts, highlighted);
                break;
            case MotionNotify: {
                const int under = entryAt(layout, count, event.xmotion.x, event.xmotion.y);
                if (under != highlighted) {
                    highlighted = under;
                    paint(surface, layout, items, texts, highlighted);
                }
                break;
            }
            case ButtonPress:
                // A press inside the menu does nothing by itself; the choice is made on release.
                done = entryAt(layout, count, event.xbutton.x, event.xbutton.y) < 0;
                break;
            case ButtonRelease: {
                // The release of the press that opened the menu, over the
                // button, leaves it open.
                const int under = entryAt(layout, count, event.xbutton.x, event.xbutton.y);
                // A release over a separator or outside the grid chooses nothing.
                if (under >= 0 && !items[under].separator) {
                    chosen = under;
                    done = true;
                }
                break;
            }
            case KeyPress: {
                // Index 0 gives the unshifted keysym, so modifiers do not change Escape or Return.
                const KeySym key = XLookupKeysym(&event.xkey, 0);
                if (key == XK_Escape)
                    done = true;
                // Return and Enter choose only an entry already highlighted by pointer motion.
                if ((key == XK_Return || key == XK_KP_Enter) && highlighted >= 0 && !items[highlighted].separator) {
                    chosen = highlighted;
                    done = true;
                }
                break;
            }
            default:
                break;
            }
        }
        if (done || lost)
            break;
        pollfd wait {ConnectionNumber(display), POLLIN, 0};
        ::poll(&wait, 1, 50);
    }
    // Cairo cannot finish a surface on a connection that is gone.
    if (lost)
        return -1;
    // The grabs are released before the window goes. The flush then sends all of it to the server
    // at once, since the caller may not flush soon.
    XUngrabPointer(display, CurrentTime);
    XUngrabKeyboard(display, CurrentTime);
    cairo_surface_destroy(surface);
    XDestroyWindow(display, menu);
    XFlush(display);
    return chosen;
}
