/*
 * Sizes, builds and runs a modal message box. It measures the wrapped text, the caption and the
 * button row to size the window, then adds the icon, text box and buttons, which the window owns.
 * It pumps events until the run ends. The buttons and the window callback all write into one
 * BoxRun on the stack, through Press records kept in a vector that lives until the function
 * returns.
 */
#include "MessageBoxWindow.h"

#include "Application.h"
#include "ModalCover.h"
#include "ToolkitText.h"
#include "WrapToWidth.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Return_Button.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <memory>

namespace framework {
namespace {

constexpr int kFontSize = 12;
constexpr int kMargin = 14;
constexpr int kIconSize = 32;
constexpr int kButtonWidth = 76;
constexpr int kButtonHeight = 24;
constexpr int kTextWidth = 360;
// The window manager draws the caption in a bold sans face a little larger
// than the box's text, beside its buttons and the window's icon.
constexpr int kCaptionFontSize = 14;
constexpr int kTitleBarRoom = 120;

// A yellow warning triangle with an exclamation mark.
class WarningIcon : public Fl_Widget {
public:
    WarningIcon(int x, int y) : Fl_Widget(x, y, kIconSize, kIconSize) { }
    void draw() override
    {
        fl_color(fl_rgb_color(250, 200, 30));
        fl_polygon(x() + w() / 2, y() + 1, x() + w() - 1, y() + h() - 2, x() + 1, y() + h() - 2);
        fl_color(FL_BLACK);
        fl_loop(x() + w() / 2, y() + 1, x() + w() - 1, y() + h() - 2, x() + 1, y() + h() - 2);
        fl_font(FL_HELVETICA_BOLD, 20);
        fl_draw("!", x(), y() + 6, w(), h() - 6, FL_ALIGN_CENTER);
    }
};

struct BoxRun {
    // The answer stays -1 until ended is set, and ended is what stops the wait loop.
    int answer = -1;
    bool ended = false;
    int escapeAnswer = 0;
};

// What a button's callback gets: its answer and the run it ends.
struct Press {
    BoxRun* run;
    int answer;
};

void Pressed(Fl_Widget*, void* press)
{
    auto* p = static_cast<Press*>(press);
    p->run->answer = p->answer;
    p->run->ended = true;
}

void Escaped(Fl_Widget*, void* run)
{
    auto* r = static_cast<BoxRun*>(run);
    r->answer = r->escapeAnswer;
    r->ended = true;
}

}  // namespace

int RunMessageBox(const MessageBoxRequest& request, const OwnerWindow* owner)
{
    fl_font(DialogFont(), kFontSize);
    const std::string text = LabelText(WrapToWidth(request.text, kTextWidth));
    int textW = kTextWidth, textH = 0;
    // textW starts at the wrap width and textH at 0; fl_measure returns the size the text takes in
    // the current font.
    fl_measure(text.c_str(), textW, textH, 0);
    // The label is drawn a little inside its box.
    textW = std::max(textW, 1) + 8;
    const int iconRoom = request.warning ? kIconSize + kMargin : 0;
    const int buttons = static_cast<int>(request.buttons.size());
    // Buttons are 8 pixels apart, so three buttons give 3 * 76 + 2 * 8 = 244.
    const int rowW = buttons * kButtonWidth + (buttons - 1) * 8;
    fl_font(FL_HELVETICA_BOLD, kCaptionFontSize);
    // The caption's width plus kTitleBarRoom keeps the title whole beside the title bar's buttons
    // and icon.
    const int captionW = static_cast<int>(fl_width(request.caption.c_str())) + kTitleBarRoom;
    // With no icon and textW 200, the text needs 228; three buttons need 244 + 28 = 272; a
    // 60-pixel caption needs 180. The width is 272.
    const int width = std::max({kMargin + iconRoom + textW + kMargin, rowW + 2 * kMargin, captionW});
    const int bodyH = std::max(textH, request.warning ? kIconSize : 0);
    // A warning with textH 40 gives bodyH 40 and height 14 + 40 + 14 + 24 + 14 = 106.
    const int height = kMargin + bodyH + kMargin + kButtonHeight + kMargin;

    BoxRun run;
    run.escapeAnswer = request.escapeAnswer;
    auto window = std::make_unique<Fl_Double_Window>(width, height);
    window->copy_label(request.caption.c_str());
    if (request.warning)
        new WarningIcon(kMargin, kMargin);
    auto* body = new Fl_Box(kMargin + iconRoom, kMargin, textW, bodyH);
    body->labelsize(kFontSize);
    body->labelfont(DialogFont());
    body->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE | FL_ALIGN_WRAP);
    body->copy_label(text.c_str());
    Fl_Button* focus = nullptr;
    // The vector is sized once, before any button is made, so the &presses[i] pointers handed to
    // callbacks never move.
    std::vector<Press> presses(request.buttons.size());
    // The row is centred: width 272 and rowW 244 give left 14.
    int left = (width - rowW) / 2;
    for (int i = 0; i < buttons; ++i) {
        const int top = height - kMargin - kButtonHeight;
        // Only the default button is a return button, so Return presses it. A defaultButton
        // outside the range gives no return button and no focused button.
        Fl_Button* button = i == request.defaultButton ? new Fl_Return_Button(left, top, kButtonWidth, kButtonHeight)
                                                       : new Fl_Button(left, top, kButtonWidth, kButtonHeight);
        button->copy_label(request.buttons[i].label.c_str());
        button->labelsize(kFontSize);
        button->labelfont(DialogFont());
        presses[i] = {&run, request.buttons[i].answer};
        button->callback(Pressed, &presses[i]);
        if (i == request.defaultButton)
            focus = button;
        left += kButtonWidth + 8;
    }
    window->end();
    // The close box and Escape reach the window callback, which answers escapeAnswer.
    window->callback(Escaped, &run);
    CentreOn(*window, owner);
    // The cover lives until the function returns, after the box has been hidden.
    ModalCover cover(owner);
    ShowModal(*window);
    if (focus)
        focus->take_focus();
    // An exit that no one stays for answers the box as Escape does.
    while (!run.ended && window->shown() && !QuittingAtOnce())
        Fl::wait(0.1);
    window->hide();
    Fl::flush();
    // If the window vanished or the program is quitting before any button was pressed, the box
    // answers escapeAnswer.
    return run.ended ? run.answer : request.escapeAnswer;
}

}  // namespace framework
