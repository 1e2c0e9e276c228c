/*
 * Builds and sizes the top-level frame that holds the plug-in editor. Create makes the frame and
 * its native window, and Resize fits the client area to the editor rectangle, asking the plug-in
 * for one when none usable is given. GetWindow hands the native client window to the plug-in as
 * the editor's parent, and DVstWnd gives keyboard focus back to the editor whenever the frame is
 * activated.
 */
#include "TVSTWnd.h"

#include "IVSTPlug.h"
#include "src/base/Factory.h"

#include <cstdint>

IVSTWnd* TVSTWnd::Create(IVSTPlug* plug)
{
    auto* frame = new (std::nothrow) TVSTWnd(plug);
    if (!frame) {
        // The failure is reported here, and Start then opens no editor.
        ReportOutOfMemory();
        return nullptr;
    }
    if (!frame->window_.Create("StandHost")) {
        // A frame whose native window could not be made is destroyed before null is returned.
        frame->Destroy();
        return nullptr;
    }
    return frame;
}

void DVstWnd::OnActivate()
{
    DWnd::OnActivate();
    FocusEditor();
    if (Frame())
        Frame()->Redraw();
}

void DVstWnd::FocusEditor()
{
    if (Frame())
        Frame()->FocusClientChild("OXWindow");
}

TVSTWnd::TVSTWnd(IVSTPlug* plug) : plug_(plug) { }

// The client area takes the editor's size; the menu bar and the
// decorations keep theirs. A position with a 0 coordinate keeps the
// window's top-left corner.
void TVSTWnd::Resize(const TPoint* position, const TRect* rect)
{
    framework::FrameWindow* frame = window_.Frame();
    editorRect_ = rect ? *rect : TRect {};
    if (editorRect_.Width() <= 0 || editorRect_.Height() <= 0) {
        ERect* editor = nullptr;
        // A missing or empty rectangle is asked of the plug-in; if that also fails or is empty,
        // the frame is left as it was.
        if (!plug_ || !plug_->EditGetRect(&editor) || !editor)
            return;
        editorRect_ = TRect {editor->left, editor->top, editor->right, editor->bottom};
        if (editorRect_.Width() <= 0 || editorRect_.Height() <= 0)
            return;
    }
    if (!frame)
        return;
    if (position && position->X() != 0 && position->Y() != 0)
        frame->MoveTo(position->X(), position->Y());
    frame->SetClientSize(editorRect_.Width(), editorRect_.Height());
    frame->Redraw();
}

void* TVSTWnd::GetWindow()
{
    framework::FrameWindow* frame = window_.Frame();
    // The native window id is widened to a pointer-sized value, which is the form the editor-open
    // call takes.
    return frame ? reinterpret_cast<void*>(static_cast<std::uintptr_t>(frame->ClientWindow())) : nullptr;
}
