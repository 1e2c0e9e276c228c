#pragma once

#include <functional>
#include <memory>
#include <string>

class Fl_Window;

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
namespace framework {

class FrameShell;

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

    // Sizes the frame so that the client area has exactly this size.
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

    void SetCloseHandler(std::function<void()> handler);

private:
    friend class FrameShell;
    FrameWindow() = default;
    void Close();
    void Layout();

    std::unique_ptr<FrameShell> shell_;
    unsigned long client_ = 0;
    int clientWidth_ = 320;
    int clientHeight_ = 240;
    std::function<void()> onClose_;
};

}  // namespace framework
