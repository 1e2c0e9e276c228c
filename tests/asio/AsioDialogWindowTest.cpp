/*
 * Runs the properties, routing and clock-rate dialogs as windows on the fake dialog framework.
 * Each test scripts the user's steps, Look callbacks copy control state mid-run into locals, and
 * after the Run call returns the test checks those copies, the template shown and the port.
 */
#include "AsioDialogWindows.h"
#include "AsioFixture.h"
#include "DialogIds.h"
#include "FakeDialog.h"

TEST_F(AsioFixture, PropertiesWindowShowsSizesAndAppliesTheSlider)
{
    framework::FakeDialogs fake;
    library.drivers[0].minimum = 64;
    Make();
    port->Start();
    framework::FakeControl slider, minimum, size;
    fake.Script({framework::Look([&](const framework::FakeState& s) {
                     slider = s.At(AsioPropertiesControl::kBufferSize);
                     minimum = s.At(AsioPropertiesControl::kMinimumText);
                 }),
        framework::Drag(AsioPropertiesControl::kBufferSize, {2}),
        framework::Look([&](const framework::FakeState& s) { size = s.At(AsioPropertiesControl::kBufferSizeText); }),
        framework::Click(AsioPropertiesControl::kControlPanel), framework::Ok()});
    library.calls.clear();
    AsioDialogWindows().RunSettings(*port);
    EXPECT_EQ(fake.Shown().templateId, DialogId::kAsioProperties);
    // Eight slider positions cover 32 to 256 samples, position p standing for 32 × (p + 1): the
    // current 256 is at 7, and the drag to 2 makes 96.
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
    fake.Script(
        {framework::Click(AsioRoutingControl::kInputAllOff), framework::Look([&](const framework::FakeState& s) {
             // The last entry of the first host input's list is Off, which all-off should have
             // selected; the port already holds the change while the window is open.
             offEntry = static_cast<int>(s.At(AsioRoutingControl::kInput1).items.size()) - 1;
             shown = s.At(AsioRoutingControl::kInput1).current;
             EXPECT_EQ(port->GetRouting().inputMap[0], -1);
         }),
            framework::Escape()});
    AsioDialogWindows().RunRouting(*port);
    EXPECT_EQ(fake.Shown().templateId, DialogId::kAsioRouting);
    EXPECT_EQ(shown, offEntry);
    EXPECT_EQ(port->GetRouting().inputMap[0], before.inputMap[0]);
}

TEST_F(AsioFixture, ClockRateWindowAnswersTheTypedRateOnlyOnOk)
{
    framework::FakeDialogs fake;
    Make();
    fake.Script({framework::Type(AsioClockrateControl::kRate, "48000 Hz"), framework::Ok()});
    EXPECT_EQ(AsioDialogWindows().RunClockRate(*port), 48000.0f);
    // Escape discards the typed rate and the run answers 0.
    fake.Script({framework::Type(AsioClockrateControl::kRate, "44100"), framework::Escape()});
    EXPECT_EQ(AsioDialogWindows().RunClockRate(*port), 0.0f);
}
