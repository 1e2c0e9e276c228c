#pragma once

#include "IVSTWnd.h"
#include "pc/loft/DWnd.h"

// The editor frame's window: activation gives the keyboard back to the
// editor and repaints.
class DVstWnd : public DWnd {
public:
    DVstWnd() : DWnd(nullptr, 0) { }
    void OnActivate() override;
    // The editor window inside (the client window's first child), or its
    // "OXWindow" child, takes the keyboard.
    void FocusEditor();
};

// The plug-in editor's frame: a top-level window of the window framework,
// titled "StandHost" until the start-up names it, with a minimise box and no
// resize border; its native client window is the editor's parent. It is
// made unmapped, so that the editor can open inside it before it is shown,
// and its native windows live until the wrapper destroys it after the editor
// has been closed.
class TVSTWnd : public TBase, public IVSTWnd {
public:
    // The frame factory of the plug-in wrapper; null without a display.
    static IVSTWnd* Create(IVSTPlug* plug);

    explicit TVSTWnd(IVSTPlug* plug);

    void Resize(const TPoint* position, const TRect* rect) override;
    // The wrapper's title is not shown: the start-up sets the window's text.
    void SetTitle(const char*) override { }
    void* GetWindow() override;
    void FocusEditor() override { window_.FocusEditor(); }

    DWnd& Window() { return window_; }

private:
    IVSTPlug* plug_;
    TRect editorRect_;
    DVstWnd window_;
};
