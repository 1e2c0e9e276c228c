#pragma once

#include <FL/Fl_Window.H>

// The toolkit window behind a FrameWindow: it hands the close box to its
// owner and swallows the toolkit's Escape-closes-the-window rule.
namespace framework {

class FrameWindow;

class FrameShell : public Fl_Window {
public:
    FrameShell(FrameWindow& owner, int width, int height);

private:
    static void CloseBox(Fl_Widget* widget, void* owner);
};

}  // namespace framework
