#include "FrameShell.h"

#include "FrameWindow.h"

#include <FL/Fl.H>

namespace framework {

FrameShell::FrameShell(FrameWindow& owner, int width, int height) : Fl_Window(width, height)
{
    end();
    callback(CloseBox, &owner);
}

void FrameShell::CloseBox(Fl_Widget*, void* owner)
{
    // The toolkit calls a window's callback for an Escape that nobody took,
    // as if it were the close box; only the close box may end the program.
    if (Fl::event() == FL_SHORTCUT && Fl::event_key() == FL_Escape) {
        return;
    }
    static_cast<FrameWindow*>(owner)->Close();
}

}  // namespace framework
