// The templates as the toolkit lays them out and closes them.
#include <gtest/gtest.h>

#include "Application.h"
#include "DialogIds.h"
#include "DialogResources.h"
#include "ScreenImage.h"
#include "TDlg.h"
#include "ToolkitText.h"
#include "XTestDisplay.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>

#include <X11/keysym.h>

namespace {

using framework::ControlKind;

// Every template as the toolkit lays it out: a list is cut to whole lines
// of the dialog font's list box, so none reaches into the buttons or the
// group box's frame the template places under it.
TEST(ToolkitLayout, NoListReachesIntoAnotherControl)
{
    ASSERT_TRUE(framework::OpenDisplay());
    for (int id : {DialogId::kSoundcard, DialogId::kAsioProperties, DialogId::kAsioRouting, DialogId::kAsioClockrate,
             DialogId::kMidiSettings}) {
        const framework::DialogTemplate* dialog = FindDialogTemplate(id);
        ASSERT_NE(dialog, nullptr);
        SCOPED_TRACE(dialog->title);
        auto* bare = new TDlg(id);
        bare->Create();
        Fl_Window* window = nullptr;
        ASSERT_TRUE(xtest::PumpUntil([&] { return (window = WindowTitled(dialog->title.c_str())) != nullptr; }));
        ASSERT_EQ(window->children(), static_cast<int>(dialog->controls.size()));
        for (int i = 0; i < window->children(); ++i) {
            if (dialog->controls[i].kind != ControlKind::ListBox)
                continue;
            const Fl_Widget& list = *window->child(i);
            for (int j = 0; j < window->children(); ++j) {
                const Fl_Widget& other = *window->child(j);
                // Of a group box, its frame: the caption may stand above it.
                const bool group = dialog->controls[j].kind == ControlKind::GroupBox;
                const int top = group ? other.y() + framework::kDialogFontSize / 2 + 1 : other.y();
                const int bottom = group ? top + 2 : other.y() + other.h();
                const bool meets = i != j && list.x() < other.x() + other.w() && other.x() < list.x() + list.w() &&
                    list.y() < bottom && top < list.y() + list.h();
                EXPECT_FALSE(meets) << "list " << dialog->controls[i].id << " and control " << j;
            }
        }
        bare->Close(1);
        bare->Destroy();
    }
}

// Should the close box do nothing, Return ends the dialog with OK instead of
// leaving the test hanging.
void ReturnIfStillUp(void*)
{
    if (Fl_Window* up = Fl::modal())
        xtest::SendKey(fl_xid(up), XK_Return);
}

// The close box of a modal dialog, once it is up.
void CloseWhenUp(void*)
{
    Fl_Window* up = Fl::modal();
    if (up && fl_xid(up)) {
        xtest::SendCloseRequest(fl_xid(up));
        Fl::add_timeout(5.0, ReturnIfStillUp);
    } else {
        Fl::repeat_timeout(0.1, CloseWhenUp);
    }
}

// Clockrate and MIDI Settings have no Cancel button: their close box
// cancels all the same.
TEST(ToolkitClose, TheCloseBoxCancelsAlsoWithoutACancelButton)
{
    ASSERT_TRUE(framework::OpenDisplay());
    for (int id : {DialogId::kAsioClockrate, DialogId::kMidiSettings}) {
        SCOPED_TRACE(id);
        auto* dialog = new TDlg(id);
        Fl::add_timeout(0.3, CloseWhenUp);
        EXPECT_EQ(dialog->DoModal(), 2);
        Fl::remove_timeout(ReturnIfStillUp);
        EXPECT_EQ(dialog->WasAccepted(), 0);
        dialog->Destroy();
    }
}

}  // namespace
