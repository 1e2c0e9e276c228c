#include "TriStateCheck.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>

namespace framework {

void TriStateCheck::State(int state)
{
    indeterminate_ = state == 2;
    value(state == 1);
    redraw();
}

void TriStateCheck::draw()
{
    Fl_Check_Button::draw();
    if (!indeterminate_)
        return;
    // Where the toolkit puts the box: a label-sized square inside the
    // frame, centred on the height.
    const int side = labelsize();
    const int left = x() + Fl::box_dx(box()) + 2, top = y() + (h() - side) / 2;
    fl_color(active_r() ? FL_FOREGROUND_COLOR : fl_inactive(FL_FOREGROUND_COLOR));
    fl_rectf(left + 2, top + 2, side - 4, side - 4);
}

}  // namespace framework
