#include "FrameWindow.h"

#include "Application.h"
#include "ForeignModal.h"
#include "FrameShell.h"
#include "MenuBar.h"

#include <FL/Fl.H>
#include <FL/x.H>
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cctype>
#include <vector>

namespace framework {
namespace {

constexpr int kMenuBarHeight = 25;

std::vector<FrameWindow*>& Frames()
{
    static std::vector<FrameWindow*> frames;
    return frames;
}

}  // namespace

std::unique_ptr<FrameWindow> FrameWindow::Create(const std::string& title)
{
    if (!OpenDisplay()) {
        return nullptr;
    }
    std::unique_ptr<FrameWindow> frame(new FrameWindow);
    frame->shell_ = std::make_unique<FrameShell>(*frame, frame->clientWidth_, frame->clientHeight_);
    frame->SetTitle(title);
    // The toolkit makes its X window only when the frame is shown; the client
    // window is made now, unmapped at the root, and moves into the frame then.
    XSetWindowAttributes attributes {};
    attributes.override_redirect = True;
    attributes.background_pixel = BlackPixel(fl_display, fl_screen);
    frame->client_ =
        XCreateWindow(fl_display, RootWindow(fl_display, fl_screen), 0, 0, frame->clientWidth_, frame->clientHeight_, 0,
            CopyFromParent, InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
    frame->onClose_ = [] { Quit(0); };
    frame->Layout();
    if (Frames().empty()) {
        Fl::add_system_handler(
            [](void* event, void*) {
                auto* x = static_cast<XEvent*>(event);
                FrameWindow* owner = FromXid(x->xany.window);
                return owner && owner->XEventSeen(x) ? 1 : 0;
            },
            nullptr);
    }
    Frames().push_back(frame.get());
    return frame;
}

FrameWindow::~FrameWindow()
{
    std::erase(Frames(), this);
    XDestroyWindow(fl_display, client_);
    shell_.reset();
    XSync(fl_display, False);
}

FrameWindow* FrameWindow::FromXid(unsigned long xid)
{
    for (FrameWindow* frame : Frames()) {
        if (xid && frame->FrameXid() == xid) {
            return frame;
        }
    }
    return nullptr;
}

unsigned long FrameWindow::FrameXid() const
{
    return shell_->shown() ? fl_xid(shell_.get()) : 0;
}

void FrameWindow::SetClientSize(int width, int height)
{
    // A client larger than the screen is cut to it, with room for the bar.
    int x = 0, y = 0, screenWidth = 0, screenHeight = 0;
    Fl::screen_work_area(x, y, screenWidth, screenHeight);
    clientWidth_ = std::min(width, screenWidth);
    clientHeight_ = std::min(height, screenHeight - kMenuBarHeight);
    Layout();
}

int FrameWindow::MenuHeight() const
{
    return menuBar_ ? kMenuBarHeight : 0;
}

void FrameWindow::Layout()
{
    int top = MenuHeight();
    int height = clientHeight_ + top;
    // A narrow editor would clip the menu bar: the frame is at least as wide
    // as the bar, the client area keeps its size and the rest is background.
    int width = menuBar_ ? std::max(clientWidth_, menuBar_->NaturalWidth()) : clientWidth_;
    shell_->size_range(width, height, width, height);
    shell_->size(width, height);
    if (menuBar_) {
        menuBar_->resize(0, 0, width, top);
    }
    if (shell_->shown()) {
        XMoveResizeWindow(fl_display, client_, 0, top, clientWidth_, clientHeight_);
    } else {
        XResizeWindow(fl_display, client_, clientWidth_, clientHeight_);
    }
    XFlush(fl_display);
}

void FrameWindow::MoveTo(int x, int y)
{
    shell_->position(x, y);
}

int FrameWindow::X() const
{
    return shell_->x();
}

int FrameWindow::Y() const
{
    return shell_->y();
}

void FrameWindow::SetTitle(const std::string& title)
{
    shell_->copy_label(title.c_str());
}

std::string FrameWindow::Title() const
{
    return shell_->label() ? shell_->label() : "";
}

void FrameWindow::Show()
{
    if (shell_->shown()) {
        return;
    }
    shell_->show();
    XReparentWindow(fl_display, client_, fl_xid(shell_.get()), 0, MenuHeight());
    XMapWindow(fl_display, client_);
    GrabMnemonics();
    PutIcon();
    XFlush(fl_display);
}

void FrameWindow::GrabMnemonics()
{
    if (!shell_->shown() || !menu_) {
        return;
    }
    // Alt and a popup's mnemonic open the popup wherever in the frame the
    // keyboard is, also inside the editor, which would otherwise take every
    // key for itself. With Caps Lock and Num Lock in every state.
    Window frame = fl_xid(shell_.get());
    XUngrabKey(fl_display, AnyKey, AnyModifier, frame);
    for (int i = 0; i < menu_->Count(); ++i) {
        const std::string& text = menu_->At(i).text;
        std::size_t amp = text.find('&');
        while (amp != std::string::npos && amp + 1 < text.size() && text[amp + 1] == '&') {
            amp = text.find('&', amp + 2);
        }
        if (amp == std::string::npos || amp + 1 >= text.size()) {
            continue;
        }
        KeySym letter = XStringToKeysym(std::string(1, static_cast<char>(std::tolower(text[amp + 1]))).c_str());
        KeyCode code = letter == NoSymbol ? 0 : XKeysymToKeycode(fl_display, letter);
        if (code == 0) {
            continue;
        }
        for (unsigned locks : {0u, unsigned(LockMask), unsigned(Mod2Mask), unsigned(LockMask | Mod2Mask)}) {
            XGrabKey(fl_display, code, Mod1Mask | locks, frame, True, GrabModeAsync, GrabModeAsync);
        }
    }
}

bool FrameWindow::IsShown() const
{
    return shell_->shown();
}

void FrameWindow::Redraw()
{
    shell_->redraw();
}

void FrameWindow::SetCloseHandler(std::function<void()> handler)
{
    onClose_ = std::move(handler);
}

void FrameWindow::SetMenu(std::shared_ptr<Menu> menu)
{
    menu_ = std::move(menu);
    if (!menuBar_) {
        shell_->begin();
        menuBar_ = new MenuBar(0, 0, clientWidth_, kMenuBarHeight);
        shell_->end();
    }
    menuBar_->SetModel(menu_);
    Layout();
    GrabMnemonics();
}

void FrameWindow::SetCommandHandler(std::function<void(int)> handler)
{
    if (menuBar_) {
        menuBar_->SetCommandHandler(std::move(handler));
    }
}

void FrameWindow::SetMenuOpenHook(std::function<void(Menu&)> hook)
{
    if (menuBar_) {
        menuBar_->SetOpenHook(std::move(hook));
    }
}

void FrameWindow::SetKeyHandler(std::function<void(const TranslatedKey&)> handler)
{
    onKey_ = std::move(handler);
}

void FrameWindow::SetFocusLostHandler(std::function<void()> handler)
{
    onFocusLost_ = std::move(handler);
}

void FrameWindow::SetActivateHandler(std::function<void()> handler)
{
    onActivate_ = std::move(handler);
}

void FrameWindow::FocusClientChild(const char* className)
{
    Window root = None, parent = None;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(fl_display, client_, &root, &parent, &children, &count) || count == 0) {
        if (children) {
            XFree(children);
        }
        return;
    }
    // The bottom-most child is the first one made: the editor's window.
    Window target = children[0];
    XFree(children);
    children = nullptr;
    count = 0;
    if (XQueryTree(fl_display, target, &root, &parent, &children, &count)) {
        for (unsigned i = 0; i < count; ++i) {
            XClassHint hint {};
            if (XGetClassHint(fl_display, children[i], &hint)) {
                const bool match = hint.res_class && std::string(hint.res_class) == className;
                XFree(hint.res_name);
                XFree(hint.res_class);
                if (match) {
                    target = children[i];
                    break;
                }
            }
        }
    }
    if (children) {
        XFree(children);
    }
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(fl_display, target, &attributes) || attributes.map_state != IsViewable) {
        return;
    }
    // X hands key events on no further up than the focus window: an editor
    // that takes no keys of its own (it asks for them only while it edits a
    // text) leaves the focus with the frame, so the host's keys still work.
    if (!(attributes.all_event_masks & (KeyPressMask | KeyReleaseMask))) {
        target = fl_xid(shell_.get());
    }
    XSetInputFocus(fl_display, target, RevertToParent, CurrentTime);
    XFlush(fl_display);
}

void FrameWindow::SetIcon(int width, int height, const std::vector<unsigned long>& argb)
{
    icon_.clear();
    icon_.push_back(static_cast<unsigned long>(width));
    icon_.push_back(static_cast<unsigned long>(height));
    icon_.insert(icon_.end(), argb.begin(), argb.end());
    if (shell_->shown()) {
        PutIcon();
    }
}

void FrameWindow::PutIcon()
{
    if (icon_.empty()) {
        return;
    }
    Atom property = XInternAtom(fl_display, "_NET_WM_ICON", False);
    XChangeProperty(fl_display, fl_xid(shell_.get()), property, XA_CARDINAL, 32, PropModeReplace,
        reinterpret_cast<const unsigned char*>(icon_.data()), static_cast<int>(icon_.size()));
    XFlush(fl_display);
}

void FrameWindow::Close()
{
    if (onClose_) {
        onClose_();
    }
}

bool FrameWindow::XEventSeen(const void* raw)
{
    const auto* event = static_cast<const XEvent*>(raw);
    switch (event->type) {
    case KeyPress:
    case KeyRelease: {
        const XKeyEvent& key = event->xkey;
        bool press = event->type == KeyPress;
        bool wasDown = keyDown_[key.keycode & 0xFF];
        // Under another program's modal dialog a key starts nothing here;
        // one held from before is still let go.
        if (ForeignModalRunning() && (press || !wasDown)) {
            return true;
        }
        // An open menu grabs the keyboard and its keys arrive here: they
        // belong to the menu alone, never to the notes or the editor. A key
        // held from before the menu opened is still let go.
        if (Fl::grab() && (press || !wasDown)) {
            return false;
        }
        keyDown_[key.keycode & 0xFF] = press;
        KeySym keysym = XkbKeycodeToKeysym(fl_display, key.keycode, 0, 0);
        if (onKey_) {
            onKey_(translate(press, key.keycode, keysym, key.state, wasDown));
        }
        return false;
    }
    case FocusOut:
        // Focus that moves into the editor stays in the frame.
        if (event->xfocus.detail != NotifyPointer && event->xfocus.detail != NotifyInferior) {
            std::fill(std::begin(keyDown_), std::end(keyDown_), false);
            if (onFocusLost_) {
                onFocusLost_();
            }
        }
        return false;
    case FocusIn:
        // The frame itself got the keyboard; focus that only passes through
        // it on its way into the editor is no activation.
        if (event->xfocus.detail != NotifyPointer && event->xfocus.detail != NotifyVirtual &&
            event->xfocus.detail != NotifyNonlinearVirtual && onActivate_) {
            onActivate_();
        }
        return false;
    case MapNotify: {
        // Like a newly shown window elsewhere, the frame starts with the
        // keyboard when nobody has it (without a window manager nobody would
        // give it); a window that took it meanwhile, the editor, keeps it.
        Window focus = None;
        int revert = 0;
        XGetInputFocus(fl_display, &focus, &revert);
        if (focus == None || focus == PointerRoot) {
            XSetInputFocus(fl_display, event->xmap.window, RevertToParent, CurrentTime);
        }
        return false;
    }
    default:
        return false;
    }
}

}  // namespace framework
