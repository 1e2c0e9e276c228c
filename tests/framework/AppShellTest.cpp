// The test framework first: the X headers define names such as None.
#include <gtest/gtest.h>

#include "Application.h"
#include "FrameWindow.h"
#include "PeriodicTimer.h"
#include "XTestDisplay.h"

#include <FL/Fl.H>
#include <FL/x.H>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <cstdlib>

namespace {

TEST(AppShell, WithoutDisplayAFrameFailsWithAMessageInsteadOfAborting)
{
    // With DISPLAY unset, OpenDisplay fails and Create returns null instead of aborting; stderr is
    // captured to check that the reason names the X display.
    unsetenv("DISPLAY");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(framework::OpenDisplay());
    EXPECT_EQ(framework::FrameWindow::Create("Q9"), nullptr);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("X display"), std::string::npos);
}

TEST(AppShell, TheFirstNonZeroQuitCodeIsTheExitCode)
{
    // Run, called after these calls, returns 3: the zeros before and after it and the later 5 do
    // not replace the first nonzero code.
    framework::Quit(0);
    framework::Quit(3);
    framework::Quit(0);
    framework::Quit(5);
    EXPECT_EQ(framework::Run(), 3);
}

TEST(AppShell, AQuitWithoutFailureEndsTheLoopWithZero)
{
    ASSERT_TRUE(framework::OpenDisplay());
    // The timeout fires inside Run's loop after 0.1 s, and Quit(0) ends that loop with 0.
    Fl::add_timeout(0.1, [](void*) { framework::Quit(0); });
    EXPECT_EQ(framework::Run(), 0);
}

// The editor's parent must exist before the frame is mapped: the plug-in opens
// its editor into it while the host is still starting up.
TEST(FrameWindow, TheClientWindowTakesAnEditorBeforeTheFrameIsMapped)
{
    auto frame = framework::FrameWindow::Create("Q9");
    ASSERT_NE(frame, nullptr);
    frame->MoveTo(100, 100);
    ASSERT_NE(frame->ClientWindow(), 0u);
    // The editor is a child of the client window before Show; mapping it does not make it viewable
    // while the frame above it is unmapped.
    Window editor = XCreateSimpleWindow(fl_display, frame->ClientWindow(), 0, 0, 786, 493, 0, 0, 0);
    XMapWindow(fl_display, editor);
    frame->SetClientSize(786, 493);
    EXPECT_FALSE(xtest::Viewable(editor));
    EXPECT_FALSE(frame->IsShown());

    frame->Show();
    // After Show the editor becomes viewable; the client window is a direct child of the frame,
    // and with no menu both have the size 786 by 493, with the frame at the position given to
    // MoveTo.
    ASSERT_TRUE(xtest::PumpUntil([&] { return xtest::Viewable(editor); }));
    EXPECT_EQ(xtest::ParentOf(frame->ClientWindow()), frame->FrameXid());
    auto client = xtest::GeometryOf(frame->ClientWindow());
    EXPECT_EQ(client.width, 786);
    EXPECT_EQ(client.height, 493);
    auto outer = xtest::GeometryOf(frame->FrameXid());
    EXPECT_EQ(outer.x, 100);
    EXPECT_EQ(outer.y, 100);
    EXPECT_EQ(outer.width, 786);
    EXPECT_EQ(outer.height, 493);
}

TEST(FrameWindow, ResizingKeepsTheClientAreaExactAndTheCornerInPlace)
{
    auto frame = framework::FrameWindow::Create("Q9");
    frame->MoveTo(100, 100);
    frame->SetClientSize(786, 493);
    frame->Show();
    xtest::PumpUntil([&] { return xtest::Viewable(frame->ClientWindow()); });
    // Only the client size changes; the test waits for width 500, then checks the height and that
    // the client's corner stays at 100,100.
    frame->SetClientSize(500, 300);
    ASSERT_TRUE(xtest::PumpUntil([&] { return xtest::GeometryOf(frame->ClientWindow()).width == 500; }));
    auto client = xtest::GeometryOf(frame->ClientWindow());
    EXPECT_EQ(client.height, 300);
    EXPECT_EQ(client.x, 100);
    EXPECT_EQ(client.y, 100);
}

// Asks the server which window has the keyboard; the revert mode is discarded.
Window FocusWindow()
{
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(fl_display, &focus, &revert);
    return focus;
}

// The editor keeps the keyboard: its "OXWindow" child when it has one, else
// the editor's own window; the frame's activation is told, and focus moving
// into the editor is no focus loss.
TEST(FrameWindow, TheEditorTakesTheFocusAndActivationIsTold)
{
    auto frame = framework::FrameWindow::Create("Q9");
    int activations = 0, losses = 0;
    frame->SetActivateHandler([&] { ++activations; });
    frame->SetFocusLostHandler([&] { ++losses; });
    Window editor = XCreateSimpleWindow(fl_display, frame->ClientWindow(), 0, 0, 200, 100, 0, 0, 0);
    Window plain = XCreateSimpleWindow(fl_display, editor, 0, 0, 20, 20, 0, 0, 0);
    XMapWindow(fl_display, editor);
    XMapWindow(fl_display, plain);
    frame->SetClientSize(200, 100);
    frame->FocusClientChild("OXWindow");
    frame->Show();
    ASSERT_TRUE(xtest::PumpUntil([&] { return xtest::Viewable(plain) && activations > 0; }));

    // Neither the editor nor its plain child selects key presses, so the keyboard is expected to
    // stay on the frame.
    frame->FocusClientChild("OXWindow");
    ASSERT_TRUE(xtest::PumpUntil([&] { return FocusWindow() == frame->FrameXid(); }))
        << "an editor that takes no keys leaves them to the frame";
    // Once the editor selects KeyPress and still has no OXWindow child, it takes the focus itself.
    XSelectInput(fl_display, editor, KeyPressMask);
    frame->FocusClientChild("OXWindow");
    ASSERT_TRUE(xtest::PumpUntil([&] { return FocusWindow() == editor; })) << "no OXWindow: the editor itself";
    Window named = XCreateSimpleWindow(fl_display, editor, 20, 0, 20, 20, 0, 0, 0);
    XSelectInput(fl_display, named, KeyPressMask);
    // This child selects keys and its class hint names the class OXWindow, so it is chosen over
    // the editor.
    XClassHint hint {const_cast<char*>("oxwindow"), const_cast<char*>("OXWindow")};
    XSetClassHint(fl_display, named, &hint);
    XMapWindow(fl_display, named);
    frame->FocusClientChild("OXWindow");
    ASSERT_TRUE(xtest::PumpUntil([&] { return FocusWindow() == named; }));
    // A further 0.2 s lets late focus events arrive before checking that focus moving among the
    // frame's own children counted as no loss.
    xtest::Pump(0.2);
    EXPECT_EQ(losses, 0);

    const int before = activations;
    // Focus moving to the pointer root leaves the frame's tree, which counts as one loss; giving
    // it back to the frame raises the activation count again.
    XSetInputFocus(fl_display, PointerRoot, RevertToPointerRoot, CurrentTime);
    ASSERT_TRUE(xtest::PumpUntil([&] { return losses == 1; })) << "a real focus loss";
    XSetInputFocus(fl_display, frame->FrameXid(), RevertToParent, CurrentTime);
    ASSERT_TRUE(xtest::PumpUntil([&] { return activations > before; }));
}

TEST(FrameWindow, TheTitleIsTheWindowsName)
{
    auto frame = framework::FrameWindow::Create("StandHost");
    frame->SetTitle("Q9");
    frame->Show();
    // The frame was created as StandHost; the name the server reports must be the later title.
    xtest::PumpUntil([&] { return xtest::Viewable(frame->FrameXid()); });
    char* name = nullptr;
    ASSERT_TRUE(XFetchName(fl_display, frame->FrameXid(), &name));
    EXPECT_STREQ(name, "Q9");
    XFree(name);
}

// The close box ends the loop and leaves the windows to their owner, who
// still has to close the editor that lives in them.
TEST(FrameWindow, TheCloseBoxEndsTheLoopWithZeroAndKeepsTheWindows)
{
    auto frame = framework::FrameWindow::Create("Q9");
    Window editor = XCreateSimpleWindow(fl_display, frame->ClientWindow(), 0, 0, 50, 50, 0, 0, 0);
    XMapWindow(fl_display, editor);
    frame->Show();
    ASSERT_TRUE(xtest::PumpUntil([&] { return xtest::Viewable(editor); }));
    // A close request from outside; Run returns 0, and afterwards the frame and editor are still
    // shown.
    xtest::SendCloseRequest(frame->FrameXid());
    EXPECT_EQ(framework::Run(), 0);
    EXPECT_TRUE(frame->IsShown());
    EXPECT_TRUE(xtest::Viewable(editor));
}

TEST(FrameWindow, EscapeDoesNotCloseTheFrame)
{
    auto frame = framework::FrameWindow::Create("Q9");
    int closes = 0;
    frame->SetCloseHandler([&] { ++closes; });
    frame->Show();
    ASSERT_TRUE(xtest::PumpUntil([&] { return xtest::Viewable(frame->FrameXid()); }));
    // Escape must not reach the close handler within 0.3 s; the close request afterwards does,
    // once, which shows that the handler was installed.
    xtest::SendKey(frame->FrameXid(), XK_Escape);
    xtest::Pump(0.3);
    EXPECT_EQ(closes, 0);
    xtest::SendCloseRequest(frame->FrameXid());
    EXPECT_TRUE(xtest::PumpUntil([&] { return closes == 1; }));
}

TEST(PeriodicTimer, TicksEveryFiftyMillisecondsAlsoInsideANestedLoop)
{
    ASSERT_TRUE(framework::OpenDisplay());
    struct Count {
        int calls = 0;
        int nested = 0;
        int depth = 0;
    } count;
    framework::PeriodicTimer tick(
        0.05,
        [](void* data) {
            auto* c = static_cast<Count*>(data);
            ++c->calls;
            if (c->depth > 0) {
                ++c->nested;
                return;
            }
            if (c->calls == 3) {
                // A modal loop opened from the callback, as a message box does.
                ++c->depth;
                xtest::Pump(0.5);
                --c->depth;
            }
        },
        &count);
    xtest::Pump(1.5);
    // 30 periods; a loaded machine may lose some, never gain.
    EXPECT_GE(count.calls, 15);
    EXPECT_LE(count.calls, 31);
    // The nested pump of 0.5 s spans about ten periods, of which at least four must arrive inside
    // it.
    EXPECT_GE(count.nested, 4);
}

}  // namespace
