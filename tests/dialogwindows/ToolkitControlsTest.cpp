// The dialog's controls on the real toolkit, looked at on the screen: item
// texts show exactly as given, whatever the toolkit would read as markup;
// an indeterminate check box is drawn as neither clear nor ticked; a
// disabled field is only read-only, and aligned as its template says.
#include <gtest/gtest.h>

#include "Application.h"
#include "DDlg.h"
#include "DialogResources.h"
#include "ScreenImage.h"
#include "TCtrlers.h"
#include "TDlg.h"
#include "ToolkitText.h"
#include "XTestDisplay.h"

#include <FL/Fl.H>
#include <FL/Fl_Browser.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include <string>
#include <vector>

namespace {

using framework::ControlKind;

// Id of the test's own template, registered the first time a ShownDialog is built and then kept
// for later tests.
constexpr int kTemplate = 9101;
// Holds a slash, an ampersand, an underscore and a backslash, which the toolkit's menus can read
// as path, shortcut or escape markup.
const char* const kMarkup = "A/B & C_\\D";
// A label starting with '@' is read by the toolkit as a symbol name.
const char* const kSymbol = "@x";

// Its controls in the order of the window's children.
enum Child { kCombo, kFirstList, kSecondList, kCheck, kRightField };

class ShownDialog : public TDlg {
public:
    ShownDialog() : TDlg(kTemplate)
    {
        // The window's children follow this control order, which the Child enum mirrors; the OK
        // button is last and has no enum value.
        static const framework::DialogTemplate shown {kTemplate, "Shown Texts", 200, 120,
            {
                {3740, ControlKind::ComboBox, "", 10, 10, 120, 60},
                {3780, ControlKind::ListBox, "", 10, 30, 120, 20},
                {3781, ControlKind::ListBox, "", 10, 55, 120, 20},
                {3660, ControlKind::CheckBox, "Through", 10, 80, 80, 12},
                {3620, ControlKind::Edit, "", 100, 80, 60, 9, framework::kReadOnly | framework::kAlignRight},
                {1, ControlKind::DefaultButton, "OK", 140, 10, 50, 14},
            }};
        // Guarded so that each test's new dialog does not register the template again.
        if (!FindDialogTemplate(kTemplate))
            AddDialogTemplate(shown);
        // The combo gets both texts and starts on the markup one; each list gets one text so each
        // can be grabbed on its own.
        combo = TCtrlerMenu::Create(this, 3740, nullptr);
        combo->Add(kMarkup);
        combo->Add(kSymbol);
        combo->SetSelection(0);
        first = TCtrlerList::Create(this, 3780, nullptr);
        first->Add(kMarkup);
        second = TCtrlerList::Create(this, 3781, nullptr);
        second->Add(kSymbol);
        // Starts clear (0); the second test sets it to 2, the indeterminate state.
        check = TCtrlerBoolean::Create(this, 3660, 0, nullptr);
        // Disabled through the controller; the template's kReadOnly and kAlignRight are what the
        // third test checks on screen.
        TCtrlerEdit::Create(this, 3620, "100 ms", nullptr)->SetEnabled(0);
    }
    // SetCheck, GetCheck and Focus on this window work by control id.
    framework::DialogWindow& Window() { return *GetDCtrler()->GetDialog()->Window(); }

    ICtrlerMenu* combo;
    ICtrlerList *first, *second;
    ICtrlerBoolean* check;
};

// The inside of a control, clear of its frame; a combo box without its
// drop-down button.
Image GrabText(Fl_Window& window, const Fl_Widget& w)
{
    // The drop-down button is taken as square, as wide as the control is high, and is cut off the
    // right.
    const int button = dynamic_cast<const Fl_Choice*>(&w) ? w.h() : 0;
    // An inset of 3 pixels on every side keeps the frame's dark lines out of the ink counts.
    return Grab(window, w.x() + 3, w.y() + 3, w.w() - 6 - button, w.h() - 6);
}

// The text drawn plainly, nothing in it read as markup.
Image Plain(const char* text)
{
    const int w = 200, h = 30;
    Fl_Offscreen off = fl_create_offscreen(w, h);
    fl_begin_offscreen(off);
    fl_color(FL_WHITE);
    fl_rectf(0, 0, w, h);
    fl_color(FL_BLACK);
    fl_font(framework::DialogFont(), framework::kDialogFontSize);
    // The last argument 0 turns off symbol drawing, so "@x" shows as its two characters.
    fl_draw(text, 0, 0, w, h, FL_ALIGN_LEFT, nullptr, 0);
    Image image {w, h, std::vector<unsigned char>(3u * w * h)};
    // Read while the offscreen is still current, before it is ended and deleted.
    fl_read_image(image.rgb.data(), 0, 0, w, h);
    fl_end_offscreen();
    fl_delete_offscreen(off);
    return image;
}

class ToolkitControls : public testing::Test {
protected:
    void SetUp() override
    {
        // Without a display the assertion returns from SetUp with dialog_ still null, which
        // TearDown checks.
        ASSERT_TRUE(framework::OpenDisplay());
        dialog_ = new ShownDialog;
        dialog_->Create();
        // Polls until the titled window exists and the X server reports it viewable; only then can
        // its pixels be read.
        ASSERT_TRUE(xtest::PumpUntil([&] {
            window_ = WindowTitled("Shown Texts");
            return window_ && xtest::Viewable(fl_xid(window_));
        }));
        xtest::Pump(0.2);
    }
    void TearDown() override
    {
        if (dialog_) {
            dialog_->Close(1);
            dialog_->Destroy();
        }
    }
    // Indexes the children by the Child enum, which holds only while the template's control order
    // is kept.
    Fl_Widget& At(Child child) { return *window_->child(child); }

    ShownDialog* dialog_ = nullptr;
    Fl_Window* window_ = nullptr;
};

TEST_F(ToolkitControls, ItemTextsShowAsGivenAndASlashMakesNoSubmenu)
{
    auto& combo = dynamic_cast<Fl_Choice&>(At(kCombo));
    // The toolkit's menu size counts the terminating item, so one less is the item count; a slash
    // read as a path would add a submenu and its items.
    EXPECT_EQ(combo.size() - 1, 2) << "two items, no submenu";
    struct Case {
        const char* what;
        std::function<void()> show;
        Child child;
        const char* text;
    };
    const Case cases[] = {
        {"combo, markup", [&] { dialog_->combo->SetSelection(0); }, kCombo, kMarkup},
        {"combo, symbol", [&] { dialog_->combo->SetSelection(1); }, kCombo, kSymbol},
        {"list, markup", [] {}, kFirstList, kMarkup},
        {"list, symbol", [] {}, kSecondList, kSymbol},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.show();
        // Zero would mean nothing was drawn and the comparison below would prove nothing.
        const int plain = Plain(c.text).InkWidth();
        ASSERT_GT(plain, 0);
        // One pixel either way is accepted.
        EXPECT_NEAR(GrabText(*window_, At(c.child)).InkWidth(), plain, 1);
    }
    // The controllers read back the items as they were given.
    EXPECT_EQ(dialog_->combo->GetSelection(), 1);
    EXPECT_EQ(dialog_->first->GetText(0).Text(), std::string(kMarkup));
}

TEST_F(ToolkitControls, AnIndeterminateBoxLooksNeitherClearNorTickedAndReadsZero)
{
    Fl_Widget& box = At(kCheck);
    // Sets the state through the toolkit window, then grabs a square as high as the control from
    // its left edge.
    auto look = [&](int state) {
        dialog_->Window().SetCheck(3660, state);
        return Grab(*window_, box.x(), box.y(), box.h(), box.h());
    };
    const Image clear = look(0), ticked = look(1), indeterminate = look(2);
    EXPECT_NE(indeterminate, clear);
    EXPECT_NE(indeterminate, ticked);
    // The indeterminate look must add at least 25 dark pixels over the clear box.
    EXPECT_GE(indeterminate.DarkCount(), clear.DarkCount() + 25) << "a filled square in the box";
    // The controller reports the indeterminate state as 0, not 2.
    EXPECT_EQ(dialog_->check->GetValue(), 0);
    // A click decides it: ticked.
    dialog_->Window().Focus(3660);
    xtest::Pump(0.1);
    // Space on the focused box toggles it; PumpUntil waits for the state to leave 2 before the
    // value is read.
    xtest::SendKey(fl_xid(window_), ' ');
    ASSERT_TRUE(xtest::PumpUntil([&] { return dialog_->Window().GetCheck(3660) != 2; }));
    EXPECT_EQ(dialog_->check->GetValue(), 1);
}

// Disabled, it is read-only, not grey: its text is drawn in full black.
TEST_F(ToolkitControls, ADisabledFieldAlignedRightIsReadOnlyNotGreyWithItsTextAtItsRightEdge)
{
    auto& input = dynamic_cast<Fl_Input&>(At(kRightField));
    EXPECT_TRUE(input.readonly());
    // Read-only yet still active: active_r is true only if the input and all its parents are
    // active.
    EXPECT_TRUE(input.active_r());
    const Image field = GrabText(*window_, At(kRightField));
    ASSERT_GT(field.InkWidth(), 0);
    // The text ends within 6 pixels of the inset's right edge.
    EXPECT_GE(field.LastInk(), field.width - 6);
    EXPECT_GT(field.FirstInk(), field.width - field.InkWidth() - 8) << "nothing else in it";
    // It also begins more than 10 pixels in, so it is not drawn from the left.
    EXPECT_GT(field.FirstInk(), 10) << "not at the left";
}

}  // namespace
