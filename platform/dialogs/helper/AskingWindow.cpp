#include "AskingWindow.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>

#include <dlfcn.h>

#include <algorithm>
#include <cctype>
#include <set>

namespace {

AskingWindow& Asker()
{
    static AskingWindow asker;
    return asker;
}

int IgnoreError(Display*, XErrorEvent*)
{
    return 0;
}

// The windows looked at belong to another program and may be gone by now:
// their errors are no fault of ours.
class QuietErrors {
public:
    QuietErrors() : before_((XSync(fl_display, False), XSetErrorHandler(IgnoreError))) { }
    ~QuietErrors()
    {
        XSync(fl_display, False);
        XSetErrorHandler(before_);
    }
    QuietErrors(const QuietErrors&) = delete;
    QuietErrors& operator=(const QuietErrors&) = delete;

private:
    XErrorHandler before_;
};

// The class the toolkit gives its windows for a name: capitalised, "XTerm"
// for "xterm".
std::string ToolkitClass(std::string name)
{
    if (!name.empty()) {
        name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
        if (name[0] == 'X' && name.size() > 1) {
            name[1] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[1])));
        }
    }
    return name;
}

// Where a window of this size stands centred on the asker (or on the screen
// without one), all of it on the asker's screen.
void Centre(int width, int height, int& x, int& y)
{
    const AskingWindow& asker = Asker();
    int sx, sy, sw, sh;
    if (asker.window) {
        Fl::screen_xywh(sx, sy, sw, sh, asker.x + asker.width / 2, asker.y + asker.height / 2);
    } else {
        Fl::screen_xywh(sx, sy, sw, sh);
    }
    const int cx = asker.window ? asker.x + asker.width / 2 : sx + sw / 2;
    const int cy = asker.window ? asker.y + asker.height / 2 : sy + sh / 2;
    x = std::clamp(cx - width / 2, sx, std::max(sx, sx + sw - width));
    y = std::clamp(cy - height / 2, sy, std::max(sy, sy + sh - height));
}

// Each window once: the asker's class, and transient for its window.
bool Dress(Window window)
{
    static std::set<Window> dressed;
    if (!dressed.insert(window).second) {
        return false;
    }
    AskingWindow& asker = Asker();
    XClassHint hint {asker.name.data(), asker.className.data()};
    XSetClassHint(fl_display, window, &hint);
    if (asker.window) {
        XSetTransientForHint(fl_display, window, asker.window);
    }
    return true;
}

void DressNewToolkitWindows(void*)
{
    for (Fl_Window* window = Fl::first_window(); window; window = Fl::next_window(window)) {
        if (window->shown() && !window->parent() && Dress(fl_xid(window))) {
            int x, y;
            Centre(window->w(), window->h(), x, y);
            window->position(x, y);
        }
    }
}

// GTK 2 is reached as the toolkit reaches it, by its symbols in the process.
template <typename Function> Function Symbol(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_DEFAULT, name));
}

struct GList {
    void* data;
    GList* next;
    GList* prev;
};

// GTK's own top-level windows (not its menus and tips, nor the question it
// makes transient for its chooser itself), dressed once they are on the
// screen; the toolkit gives GTK's loop no turn of its own meanwhile.
int DressNewDesktopWindows(void*)
{
    static const auto toplevels = Symbol<GList* (*)()>("gtk_window_list_toplevels");
    static const auto freeList = Symbol<void (*)(GList*)>("g_list_free");
    static const auto windowType = Symbol<int (*)(void*)>("gtk_window_get_window_type");
    static const auto transientFor = Symbol<void* (*)(void*)>("gtk_window_get_transient_for");
    static const auto drawable = Symbol<void* (*)(void*)>("gtk_widget_get_window");
    static const auto xid = Symbol<unsigned long (*)(void*)>("gdk_x11_drawable_get_xid");
    static const auto size = Symbol<void (*)(void*, int*, int*)>("gtk_window_get_size");
    static const auto move = Symbol<void (*)(void*, int, int)>("gtk_window_move");
    if (!toplevels || !freeList || !windowType || !transientFor || !drawable || !xid || !size || !move) {
        return 0;
    }
    constexpr int kToplevel = 0;
    GList* windows = toplevels();
    for (GList* item = windows; item; item = item->next) {
        void* shown = drawable(item->data);
        if (!shown || windowType(item->data) != kToplevel || transientFor(item->data) || !Dress(xid(shown))) {
            continue;
        }
        int width = 0, height = 0, x, y;
        size(item->data, &width, &height);
        Centre(width, height, x, y);
        move(item->data, x, y);
        XFlush(fl_display);
    }
    freeList(windows);
    return 1;
}

}  // namespace

AskingWindow FindAskingWindow(unsigned long given, const std::string& fallbackName)
{
    AskingWindow asker;
    asker.name = fallbackName;
    asker.className = ToolkitClass(fallbackName);
    const QuietErrors quiet;
    const Window root = RootWindow(fl_display, fl_screen);
    // The first window up from the given one that has a class is the
    // program's own top-level window (above it the window manager's frame).
    for (Window window = given; window && window != root;) {
        XClassHint hint {};
        if (XGetClassHint(fl_display, window, &hint)) {
            asker.name = hint.res_name ? hint.res_name : "";
            asker.className = hint.res_class ? hint.res_class : "";
            XFree(hint.res_name);
            XFree(hint.res_class);
            XWindowAttributes attributes;
            Window child;
            if (XGetWindowAttributes(fl_display, window, &attributes) &&
                XTranslateCoordinates(fl_display, window, root, 0, 0, &asker.x, &asker.y, &child)) {
                asker.window = window;
                asker.width = attributes.width;
                asker.height = attributes.height;
            }
            break;
        }
        Window top, parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(fl_display, window, &top, &parent, &children, &count)) {
            break;
        }
        if (children) {
            XFree(children);
        }
        window = parent;
    }
    return asker;
}

void DressToolkitWindows(const AskingWindow& asker)
{
    Asker() = asker;
    Fl_Window::default_xclass(Asker().name.c_str());
    Fl::add_check(DressNewToolkitWindows);
}

void DressDesktopWindows()
{
    if (const auto name = Symbol<void (*)(const char*)>("g_set_prgname")) {
        name(Asker().name.c_str());
    }
    if (const auto className = Symbol<void (*)(const char*)>("gdk_set_program_class")) {
        className(Asker().className.c_str());
    }
    if (const auto every = Symbol<unsigned (*)(unsigned, int (*)(void*), void*)>("g_timeout_add")) {
        constexpr unsigned kMilliseconds = 20;
        every(kMilliseconds, DressNewDesktopWindows, nullptr);
    }
}
