#pragma once

#include "DWnd.h"
#include "IVSTWnd.h"

// The plug-in editor's frame: a plain top-level window of the window
// framework whose native client window is the editor's parent. It is made
// unmapped, so that the editor can open inside it before it is shown, and
// its native windows live until the wrapper destroys it after the editor has
// been closed.
class TVSTWnd : public TBase, public IVSTWnd {
public:
    // The frame factory of the plug-in wrapper; null without a display.
    static IVSTWnd* Create(IVSTPlug* plug);

    explicit TVSTWnd(IVSTPlug* plug);

    void Resize(const TPoint* position, const TRect* rect) override;
    void SetTitle(const char* text) override;
    void* GetWindow() override;
    void FocusEditor() override;

    DWnd& Window() { return window_; }

private:
    IVSTPlug* plug_;
    DWnd window_ {nullptr, 0};
};
