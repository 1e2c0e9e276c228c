#pragma once

#include "IVSTWnd.h"

#include <X11/Xlib.h>

// A plain top-level X11 window as the editor's frame: its client area is
// the editor's rectangle, and the editor's window becomes its child.
class X11Frame : public TBase, public IVSTWnd {
public:
    // The connection every frame uses; set before the plug-in is loaded.
    static void UseDisplay(Display* display);
    // The frame factory for TVSTPlug::Create; null without a display.
    static IVSTWnd* Create(IVSTPlug* plug);

    X11Frame(Display* display, IVSTPlug* plug);
    ~X11Frame() noexcept(false) override;

    void Resize(const TPoint* position, const TRect* rect) override;
    void SetTitle(const char* text) override;
    void* GetWindow() override;
    void FocusEditor() override;

    // Shows the frame and waits until it is on the screen.
    void Show();
    // The number of windows inside the frame (the embedded editor's).
    int ChildCount() const;

private:
    Display* display_;
    IVSTPlug* plug_;
    Window window_;
    TRect editorRect_;
};
