// The test framework first: the X headers define names such as None.
#include <gtest/gtest.h>

#include "Application.h"
#include "FrameWindow.h"
#include "PeriodicTimer.h"
#include "XTestDisplay.h"

#include <FL/Fl.H>
#include <FL/x.H>
#include <X11/keysym.h>

#include <cstdlib>

namespace {

TEST(AppShell, WithoutDisplayAFrameFailsWithAMessageInsteadOfAborting)
{
    unsetenv("DISPLAY");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(framework::OpenDisplay());
    EXPECT_EQ(framework::FrameWindow::Create("Q9"), nullptr);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("X display"), std::string::npos);
}

TEST(AppShell, TheFirstNonZeroQuitCodeIsTheExitCode)
{
    framework::Quit(0);
    framework::Quit(3);
    framework::Quit(0);
    framework::Quit(5);
    EXPECT_EQ(framework::Run(), 3);
}

TEST(AppShell, AQuitWithoutFailureEndsTheLoopWithZero)
{
    ASSERT_TRUE(framework::OpenDisplay());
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
    Window editor = XCreateSimpleWindow(fl_display, frame->ClientWindow(), 0, 0, 786, 493, 0, 0, 0);
    XMapWindow(fl_display, editor);
    frame->SetClientSize(786, 493);
    EXPECT_FALSE(xtest::Viewable(editor));
    EXPECT_FALSE(frame->IsShown());

    frame->Show();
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
    frame->SetClientSize(500, 300);
    ASSERT_TRUE(xtest::PumpUntil([&] { return xtest::GeometryOf(frame->ClientWindow()).width == 500; }));
    auto client = xtest::GeometryOf(frame->ClientWindow());
    EXPECT_EQ(client.height, 300);
    EXPECT_EQ(client.x, 100);
    EXPECT_EQ(client.y, 100);
}

TEST(FrameWindow, TheTitleIsTheWindowsName)
{
    auto frame = framework::FrameWindow::Create("StandHost");
    frame->SetTitle("Q9");
    frame->Show();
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
    EXPECT_GE(count.nested, 4);
}

}  // namespace
