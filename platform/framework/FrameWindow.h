#pragma once

#include "KeyTranslate.h"
#include "Menu.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// A fixed-size top-level frame window with a native X11 client window: the
// parent that a plug-in's editor draws into. The client window exists (and
// its XID can be handed to the editor) as soon as the frame is made, before
// the frame is mapped; the frame is mapped only by Show. The native windows
// live until the owner destroys the frame, which it does only after the
// editor has been closed: destroying them under a live editor leaves it
// drawing into dead windows.
//
// Usage:
//     auto frame = framework::FrameWindow::Create("Q9");   // null: no display
//     frame->MoveTo(100, 100);
//     editorOpen(frame->ClientWindow());                    // still unmapped
//     frame->SetClientSize(786, 493);
//     frame->Show();
//     frame->SetCloseHandler([] { framework::Quit(0); });   // the default
//
// The close box calls the close handler and nothing else: the window stays
// until its owner destroys it. Escape never closes the frame.
//
// A menu set with SetMenu appears as a bar above the client window; the
// frame grows by the bar, the client area keeps its size. Keys that reach
// the frame (typed into it, or into a child window that does not take them)
// go to the key handler translated; keys with Alt and F10 go to the menu
// bar, and Alt with a popup's mnemonic reaches it even from inside a child
// window that takes keys itself. Losing the keyboard focus calls the focus-lost handler, so that keys
// held down at that moment can be let go. When shown, the frame takes the
// keyboard focus unless a window (the editor) has it already.
namespace framework {

class FrameShell;
class MenuBar;

class FrameWindow {
public:
    // Null when there is no display (the message is then on stderr).
    static std::unique_ptr<FrameWindow> Create(const std::string& title);
    ~FrameWindow();
    FrameWindow(const FrameWindow&) = delete;
    FrameWindow& operator=(const FrameWindow&) = delete;

    // The XID of the native client window.
    unsigned long ClientWindow() const { return client_; }
    // The XID of the frame itself; 0 until it is shown.
    unsigned long FrameXid() const;

    // Sizes the frame so that the client area has exactly this size, cut
    // to the screen's where it is larger.
    void SetClientSize(int width, int height);
    int ClientWidth() const { return clientWidth_; }
    int ClientHeight() const { return clientHeight_; }
    // Top-left corner of the frame on the screen.
    void MoveTo(int x, int y);
    int X() const;
    int Y() const;
    void SetTitle(const std::string& title);
    std::string Title() const;

    void Show();
    bool IsShown() const;
    // Draws the frame's own parts (the menu bar) again.
    void Redraw();

    void SetCloseHandler(std::function<void()> handler);

    void SetMenu(std::shared_ptr<Menu> menu);
    std::shared_ptr<Menu> GetMenu() const { return menu_; }
    // Height of the menu bar; 0 without a menu.
    int MenuHeight() const;
    // The id of a picked menu item.
    void SetCommandHandler(std::function<void(int id)> handler);
    // Runs for every popup of the menu before one opens.
    void SetMenuOpenHook(std::function<void(Menu& popup)> hook);
    void SetKeyHandler(std::function<void(const TranslatedKey& key)> handler);
    // Called when the keyboard focus leaves the frame and everything in it
    // (not when it moves into the editor).
    void SetFocusLostHandler(std::function<void()> handler);
    // Called when the frame itself receives the keyboard focus (activation).
    void SetActivateHandler(std::function<void()> handler);
    // Gives the keyboard focus to the client window's first child, or to
    // that child's first child of the window class className when it has
    // one; nothing without a child.
    void FocusClientChild(const char* className);
    // The window manager's icon: ARGB pixels, row by row.
    void SetIcon(int width, int height, const std::vector<unsigned long>& argb);

    // The frame behind an X window, or null.
    static FrameWindow* FromXid(unsigned long xid);

private:
    friend class FrameShell;
    FrameWindow() = default;
    void Close();
    void Layout();
    void GrabMnemonics();
    void PutIcon();
    // Raw X events of this frame: keys, focus, mapping. Answers whether the
    // toolkit must not see the event.
    bool XEventSeen(const void* event);

    std::unique_ptr<FrameShell> shell_;
    MenuBar* menuBar_ = nullptr;
    std::shared_ptr<Menu> menu_;
    unsigned long client_ = 0;
    int clientWidth_ = 320;
    int clientHeight_ = 240;
    std::function<void()> onClose_;
    std::function<void(const TranslatedKey&)> onKey_;
    std::function<void()> onFocusLost_;
    std::function<void()> onActivate_;
    std::vector<unsigned long> icon_;
    // Keys held down, by keycode: a second press is an auto-repeat.
    bool keyDown_[256] = {};
};

}  // namespace framework
