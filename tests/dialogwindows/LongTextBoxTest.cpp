// The width of a message box: a path that has no space to break at wraps
// within it rather than stretching the box beyond the screen, and a short
// text leaves room for the whole caption in the window manager's title bar.
#include <gtest/gtest.h>

#include "Application.h"
#include "MessageBoxWindow.h"
#include "XTestDisplay.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include <X11/keysym.h>

#include <string>

namespace {

// Once the box is up: its width, then Escape.
void MeasureAndAnswer(void* width)
{
    Fl_Window* box = Fl::modal();
    if (!box || !box->shown()) {
        Fl::repeat_timeout(0.1, MeasureAndAnswer, width);
        return;
    }
    *static_cast<int*>(width) = box->w();
    xtest::SendKey(fl_xid(box), XK_Escape);
}

TEST(LongTextBox, APathOf255CharactersWrapsWithinTheBox)
{
    ASSERT_TRUE(framework::OpenDisplay());
    framework::MessageBoxRequest request;
    request.text = "Cannot open file /" + std::string(250, 'p') + ".q9s.";
    request.caption = "Orvex Q9";
    request.warning = true;
    request.buttons = {{"OK", 0}};
    int width = -1;
    Fl::add_timeout(0.1, MeasureAndAnswer, &width);
    EXPECT_EQ(framework::RunMessageBox(request, nullptr), 0);
    EXPECT_GT(width, 0);
    EXPECT_LE(width, 480) << "the text's width and the icon's, not the path's";
}

// "Q9.001 not found !" has no icon and one button, both narrower than the
// caption with the title bar's buttons (the window's icon, iconify,
// maximise, close) beside it.
TEST(LongTextBox, AShortBoxIsAsWideAsItsCaption)
{
    ASSERT_TRUE(framework::OpenDisplay());
    framework::MessageBoxRequest request;
    request.text = "Q9.001 not found !";
    request.caption = "Orvex Q9";
    request.buttons = {{"OK", 0}};
    fl_font(FL_HELVETICA_BOLD, 14);
    const int captionWidth = static_cast<int>(fl_width(request.caption.c_str()));
    int width = -1;
    Fl::add_timeout(0.1, MeasureAndAnswer, &width);
    EXPECT_EQ(framework::RunMessageBox(request, nullptr), 0);
    EXPECT_GE(width, captionWidth + 4 * 24);
}

}  // namespace
