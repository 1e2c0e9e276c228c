#include "AsioDialogWindows.h"
#include "AsioFixture.h"
#include "FakeDialog.h"

TEST_F(AsioFixture, PropertiesWindowShowsSizesAndAppliesTheSlider)
{
    framework::FakeDialogs fake;
    library.drivers[0].minimum = 64;
    Make();
    port->Start();
    framework::FakeControl slider, minimum, size;
    fake.Script({framework::Look([&](const framework::FakeState& s) {
                     slider = s.At(3820);
                     minimum = s.At(3621);
                 }),
        framework::Drag(3820, {2}), framework::Look([&](const framework::FakeState& s) { size = s.At(3620); }),
        framework::Click(3580), framework::Ok()});
    library.calls.clear();
    AsioDialogWindows().RunSettings(*port);
    EXPECT_EQ(fake.Shown().templateId, 5503);
    EXPECT_EQ(slider.highest, 7);
    EXPECT_EQ(slider.position, 7);
    EXPECT_EQ(minimum.text, "64 Samples");
    EXPECT_TRUE(minimum.readOnly);
    EXPECT_EQ(size.text, "96 Samples");
    EXPECT_EQ(library.Count("CreateBuffers 4 96"), 1);
    EXPECT_EQ(Messages().back(), "Card A panel");
    EXPECT_EQ(port->GetBufferSize(), 96);
}

TEST_F(AsioFixture, RoutingWindowUndoesAllOffOnEscape)
{
    framework::FakeDialogs fake;
    Make();
    port->Start();
    const TAsioRouting before = port->GetRouting();
    int offEntry = -1;
    int shown = -2;
    fake.Script({framework::Click(3581), framework::Look([&](const framework::FakeState& s) {
                     offEntry = static_cast<int>(s.At(3740).items.size()) - 1;
                     shown = s.At(3740).current;
                     EXPECT_EQ(port->GetRouting().inputMap[0], -1);
                 }),
        framework::Escape()});
    AsioDialogWindows().RunRouting(*port);
    EXPECT_EQ(fake.Shown().templateId, 5505);
    EXPECT_EQ(shown, offEntry);
    EXPECT_EQ(port->GetRouting().inputMap[0], before.inputMap[0]);
}

TEST_F(AsioFixture, ClockRateWindowAnswersTheTypedRateOnlyOnOk)
{
    framework::FakeDialogs fake;
    Make();
    fake.Script({framework::Type(3620, "48000 Hz"), framework::Ok()});
    EXPECT_EQ(AsioDialogWindows().RunClockRate(*port), 48000.0f);
    fake.Script({framework::Type(3620, "44100"), framework::Escape()});
    EXPECT_EQ(AsioDialogWindows().RunClockRate(*port), 0.0f);
}
