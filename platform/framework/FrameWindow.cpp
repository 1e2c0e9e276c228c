#include "FrameWindow.h"

#include "Application.h"
#include "FrameShell.h"

#include <FL/Fl.H>
#include <FL/x.H>

namespace framework {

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
    XFlush(fl_display);
    frame->onClose_ = [] { Quit(0); };
    frame->Layout();
    return frame;
}

FrameWindow::~FrameWindow()
{
    XDestroyWindow(fl_display, client_);
    shell_.reset();
    XSync(fl_display, False);
}

unsigned long FrameWindow::FrameXid() const
{
    return shell_->shown() ? fl_xid(shell_.get()) : 0;
}

void FrameWindow::SetClientSize(int width, int height)
{
    clientWidth_ = width;
    clientHeight_ = height;
    Layout();
}

void FrameWindow::Layout()
{
    shell_->size_range(clientWidth_, clientHeight_, clientWidth_, clientHeight_);
    shell_->size(clientWidth_, clientHeight_);
    XResizeWindow(fl_display, client_, clientWidth_, clientHeight_);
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
    XReparentWindow(fl_display, client_, fl_xid(shell_.get()), 0, 0);
    XMapWindow(fl_display, client_);
    XFlush(fl_display);
}

bool FrameWindow::IsShown() const
{
    return shell_->shown();
}

void FrameWindow::SetCloseHandler(std::function<void()> handler)
{
    onClose_ = std::move(handler);
}

void FrameWindow::Close()
{
    if (onClose_) {
        onClose_();
    }
}

}  // namespace framework
