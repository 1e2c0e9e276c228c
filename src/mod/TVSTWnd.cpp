#include "TVSTWnd.h"

#include "Factory.h"
#include "IVSTPlug.h"

#include <cstdint>

IVSTWnd* TVSTWnd::Create(IVSTPlug* plug)
{
    auto* frame = new (std::nothrow) TVSTWnd(plug);
    if (!frame) {
        ReportOutOfMemory();
        return nullptr;
    }
    if (!frame->window_.Create("")) {
        frame->Destroy();
        return nullptr;
    }
    return frame;
}

TVSTWnd::TVSTWnd(IVSTPlug* plug) : plug_(plug) { }

void TVSTWnd::Resize(const TPoint* position, const TRect* rect)
{
    framework::FrameWindow* frame = window_.Frame();
    if (!frame)
        return;
    if (position && position->X() != 0 && position->Y() != 0)
        frame->MoveTo(position->X(), position->Y());
    TRect size = rect ? *rect : TRect {};
    if (size.Width() <= 0 || size.Height() <= 0) {
        ERect* editor = nullptr;
        if (!plug_ || !plug_->EditGetRect(&editor) || !editor)
            return;
        size = TRect {editor->left, editor->top, editor->right, editor->bottom};
    }
    if (size.Width() > 0 && size.Height() > 0)
        frame->SetClientSize(size.Width(), size.Height());
}

void TVSTWnd::SetTitle(const char* text)
{
    window_.SetWindowText(text);
}

void* TVSTWnd::GetWindow()
{
    framework::FrameWindow* frame = window_.Frame();
    return frame ? reinterpret_cast<void*>(static_cast<std::uintptr_t>(frame->ClientWindow())) : nullptr;
}

void TVSTWnd::FocusEditor()
{
    // The toolkit gives the focus to the shown frame; the editor, a child of
    // its client window, receives the keys the frame does not take.
}
