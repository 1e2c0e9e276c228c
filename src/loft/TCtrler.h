#pragma once

#include "TTView.h"

class DCtrler;

// The model side of a window with controls: the root of a view tree whose
// children are its controllers, and the base of the dialogs. Its window side
// (null when it has none) reports the controls' notifications to it.
class TCtrler : public TTView {
public:
    TCtrler() : TTView(nullptr, 0) { }
    DCtrler* GetDCtrler() const { return dctrler_; }

protected:
    DCtrler* dctrler_ = nullptr;
};

// A tool window: a controller without a window side. Nothing in the host
// makes one with a window.
class IToolWnd : public virtual IBase {
public:
    virtual void Refresh() = 0;
};

class TToolWnd : public TCtrler, public IToolWnd {
public:
    // The template and the size are the window's, which a tool window does
    // not have.
    TToolWnd(int, TPoint) { }
    void Refresh() override { }
    virtual void OnShow() { }
    virtual void OnHide() { }
    virtual void OnMove(TPoint) { }
    virtual void OnResize(TPoint) { }
};
