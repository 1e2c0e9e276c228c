#include "AlignedInput.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>

#include <algorithm>

namespace framework {

namespace {

// The toolkit leaves this much room beside the text in its fields.
constexpr int kTextMargin = 6;

}  // namespace

int AlignedInput::Shift() const
{
    if (!right_)
        return 0;
    fl_font(textfont(), textsize());
    const int inside = w() - Fl::box_dw(box());
    return std::max(0, inside - static_cast<int>(fl_width(value())) - kTextMargin);
}

void AlignedInput::draw()
{
    const Fl_Boxtype b = box();
    // Always the whole field: a shorter text than before leaves nothing
    // behind at its left.
    draw_box(b, color());
    const int shift = Shift();
    drawtext(x() + Fl::box_dx(b) + shift, y() + Fl::box_dy(b), w() - Fl::box_dw(b) - shift, h() - Fl::box_dh(b));
}

int AlignedInput::handle(int event)
{
    const int shift = Shift();
    if (shift == 0 || (event != FL_PUSH && event != FL_DRAG && event != FL_RELEASE))
        return Fl_Input::handle(event);
    if (event == FL_PUSH && Fl::focus() != this)
        take_focus();
    const Fl_Boxtype b = box();
    return handletext(
        event, x() + Fl::box_dx(b) + shift, y() + Fl::box_dy(b), w() - Fl::box_dw(b) - shift, h() - Fl::box_dh(b));
}

}  // namespace framework
