#pragma once

#include "src/base/IBase.h"
#include "src/base/TPoint.h"
#include "src/base/TRect.h"

class IVSTPlug;

// The frame window that holds the plug-in's editor.
class IVSTWnd : public virtual IBase {
public:
    // Sizes the frame so that its client area is rect's size, at position; a
    // position with a 0 coordinate keeps the window where it is, and an
    // empty rect asks the plug-in for its editor rectangle.
    virtual void Resize(const TPoint* position, const TRect* rect) = 0;
    virtual void SetTitle(const char* text) = 0;
    // The frame's native window handle (the editor's parent); null when none.
    virtual void* GetWindow() = 0;
    // Gives the keyboard focus to the editor inside the frame.
    virtual void FocusEditor() = 0;
};

// Makes the frame for a plug-in's editor; null when it cannot.
using EditorFrameFactory = IVSTWnd* (*)(IVSTPlug* plug);
