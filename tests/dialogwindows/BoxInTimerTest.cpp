// A message box opened from inside a software timer's callback holds every
// software timer until it is answered; the toolkit itself goes on.
#include <gtest/gtest.h>

#include "Application.h"
#include "MessageBoxWindow.h"
#include "TestApp.h"
#include "XTestDisplay.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>

#include <X11/keysym.h>

namespace {

struct BoxRun {
    int boxes = 0;
    int ticks = 0;
    int ticksWhenUp = -1, ticksLater = -1;
    int answer = -1;
};

void LookWhileUp(void* data)
{
    auto* run = static_cast<BoxRun*>(data);
    run->ticksWhenUp = run->ticks;
}

void LookAgainAndAnswer(void* data)
{
    auto* run = static_cast<BoxRun*>(data);
    run->ticksLater = run->ticks;
    if (Fl_Window* box = Fl::modal())
        xtest::SendKey(fl_xid(box), XK_Escape);
}

int OpenBoxOnce(void* data)
{
    auto* run = static_cast<BoxRun*>(data);
    if (run->boxes++ == 0) {
        // The toolkit's own timeouts still come while the box is up: they
        // look, then answer it.
        Fl::add_timeout(0.5, LookWhileUp, run);
        Fl::add_timeout(1.5, LookAgainAndAnswer, run);
        framework::MessageBoxRequest request;
        request.text = "Held";
        request.caption = "Orvex Q9";
        request.buttons = {{"OK", 0}};
        request.escapeAnswer = 7;
        run->answer = framework::RunMessageBox(request, nullptr);
    }
    return 1;
}

int Tick(void* data)
{
    ++static_cast<BoxRun*>(data)->ticks;
    return 1;
}

TEST(BoxInATimer, HoldsEverySoftwareTimerUntilItIsAnswered)
{
    ASSERT_TRUE(framework::OpenDisplay());
    TestApp app;
    BoxRun run;
    app.AddTimer(50, Tick, &run);
    app.AddTimer(200, OpenBoxOnce, &run);
    ASSERT_TRUE(xtest::PumpUntil([&] { return run.answer != -1; }, 10));
    EXPECT_EQ(run.answer, 7);
    EXPECT_GE(run.ticksWhenUp, 0);
    EXPECT_EQ(run.ticksLater, run.ticksWhenUp) << "no tick while the box was up";
    const int after = run.ticks;
    // Both come again, the opener too.
    EXPECT_TRUE(xtest::PumpUntil([&] { return run.ticks >= after + 3 && run.boxes > 1; }));
    app.RemoveTimer(Tick, &run);
    app.RemoveTimer(OpenBoxOnce, &run);
}

}  // namespace
