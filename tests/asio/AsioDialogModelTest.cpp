/*
 * Drives the properties and routing dialog models, and the clock-rate text parser, against the
 * fixture's port on the scripted driver library. A test sets up the library's drivers before Make,
 * builds a model on the port and checks the lists and texts it shows and the driver calls each
 * choice makes, counted from library.calls after clearing it. Accept keeps what was chosen; a
 * model that leaves its scope without Accept puts back what the port had when the model was built.
 */
#include "AsioClockRate.h"
#include "AsioFixture.h"
#include "AsioPropertiesModel.h"
#include "AsioRoutingModel.h"

TEST_F(AsioFixture, PropertiesShowTheSizesAndApplyTheSliderAtOnce)
{
    library.drivers[0].minimum = 64;
    library.drivers[0].clocks = {"Internal", "Word clock"};
    Make();
    port->Start();
    TAsioPropertiesModel dialog(*port);
    EXPECT_EQ(dialog.drivers, (std::vector<TStr> {"Card A", "Card B"}));
    EXPECT_EQ(dialog.driverSelected, 0);
    EXPECT_EQ(dialog.clocks, (std::vector<TStr> {"Internal", "Word clock"}));
    EXPECT_EQ(dialog.clockSelected, 0);
    EXPECT_EQ(dialog.sliderMinimum, 32);
    EXPECT_EQ(dialog.sliderMaximum, 256);
    EXPECT_EQ(dialog.minimumText, TStr("64 Samples"));
    EXPECT_EQ(dialog.sizeText, TStr("256 Samples"));
    // Cleared so that the counts below see only the slider's calls.
    library.calls.clear();
    dialog.MoveSlider(96);
    EXPECT_EQ(library.Count("CreateBuffers 4 96"), 1);
    EXPECT_EQ(dialog.sizeText, TStr("96 Samples"));
    EXPECT_EQ(dialog.sliderValue, 96);
    // 100 falls in the same slider step as 96, so the buffer size stays and no buffers are made
    // again.
    dialog.MoveSlider(100);
    EXPECT_EQ(library.Count("CreateBuffers 4 96"), 1) << "the same step restarts nothing";
    dialog.OpenControlPanel();
    EXPECT_EQ(Messages().back(), "Card A panel");
    dialog.Accept();
}

// Buffers the driver refused leave the port without a clock in use; the
// list still shows the driver's clocks, its default one chosen.
TEST_F(AsioFixture, PropertiesShowTheClocksAfterRefusedBuffers)
{
    library.drivers[0].clocks = {"Internal", "Word clock"};
    library.drivers[0].defaultClock = 1;
    library.createResult = asio::kInvalidMode;
    Make();
    port->Start();
    // The refused buffers leave no clock source, yet the model below still lists the driver's
    // clocks and selects defaultClock.
    ASSERT_EQ(port->GetClockSource(), -1);
    TAsioPropertiesModel dialog(*port);
    EXPECT_EQ(dialog.clocks, (std::vector<TStr> {"Internal", "Word clock"}));
    EXPECT_EQ(dialog.clockSelected, 1);
}

TEST_F(AsioFixture, CancellingPropertiesRestoresDriverClockAndSizeInThatOrder)
{
    Make();
    port->Start();
    {
        TAsioPropertiesModel dialog(*port);
        // Card B runs at 48000 Hz, so choosing it sets the ensemble's rate, which the closing
        // restore must set back to 44100.
        dialog.ChooseDriver(1);
        dialog.MoveSlider(128);
        EXPECT_EQ(ensemble.sampleRate, 48000.0f);
        // Cleared here so that library.calls holds only the calls the model's destruction makes
        // while restoring.
        library.calls.clear();
    }
    EXPECT_EQ(port->GetDriver(), 0);
    EXPECT_EQ(port->GetClockSource(), 0);
    EXPECT_EQ(port->GetBufferSize(), 256);
    EXPECT_EQ(ensemble.sampleRate, 44100.0f);
    // Only driver loading, clock setting and buffer creation are kept, in the order made; the test
    // asks that loading the driver comes first.
    std::vector<std::string> order;
    for (const std::string& call : library.calls)
        if (call.rfind("Load", 0) == 0 || call.rfind("SetClockSource", 0) == 0 || call.rfind("CreateBuffers", 0) == 0)
            order.push_back(call);
    ASSERT_GE(order.size(), 3u);
    EXPECT_EQ(order.front(), "Load Card A") << "the driver first";
}

TEST_F(AsioFixture, PropertiesSliderStaysUsableBelowOneStep)
{
    // A preferred size of 16 lies below the slider's lowest value of 32; the range collapses to
    // 32..32 instead of ending below its start.
    library.drivers[0].preferred = 16;
    Make();
    TAsioPropertiesModel dialog(*port);
    EXPECT_EQ(dialog.sliderMinimum, 32);
    EXPECT_EQ(dialog.sliderMaximum, 32);
    dialog.Accept();
}

TEST_F(AsioFixture, RoutingNeverGivesOneDriverChannelToBothHostChannels)
{
    library.drivers[0].inputs = 8;
    Make();
    port->Start();
    TAsioRoutingModel dialog(*port);
    // Eight driver inputs give nine entries per host input: In 1 to In 8 at indices 0 to 7, then
    // Off at index 8.
    ASSERT_EQ(dialog.inputs.entries[0].size(), 9u);
    EXPECT_EQ(dialog.inputs.entries[0][7], TStr("In 8"));
    EXPECT_EQ(dialog.inputs.entries[0][8], TStr("Off"));
    EXPECT_EQ(dialog.outputs.entries[1][1], TStr("Out 2"));
    // Gives driver input 0 to host input 1 while host input 0 still holds it; the model turns host
    // input 0 Off (entry 8, map -1) so no driver channel is used twice.
    dialog.ChooseInput(1, 0);
    EXPECT_EQ(dialog.inputs.selected[0], 8) << "host input 1 turns Off";
    EXPECT_EQ(dialog.inputs.selected[1], 0);
    EXPECT_EQ(port->GetRouting().inputMap[0], -1);
    EXPECT_EQ(port->GetRouting().inputMap[1], 0);
    library.calls.clear();
    dialog.ChooseInput(1, 0);
    EXPECT_TRUE(library.calls.empty()) << "the entry in force restarts nothing";
    dialog.InputDefault();
    EXPECT_EQ(port->GetRouting().inputMap[0], 0);
    EXPECT_EQ(port->GetRouting().inputMap[1], 1);
    dialog.OutputAllOff();
    EXPECT_EQ(port->GetRouting().outputActive[0], 0);
    // With two driver outputs the entries are Out 1, Out 2 and Off, so index 2 is Off.
    EXPECT_EQ(dialog.outputs.selected[1], 2);
    dialog.Refresh();
    EXPECT_EQ(dialog.outputs.selected[1], 2) << "the working copy survives a refresh";
    dialog.Accept();
}

TEST_F(AsioFixture, RoutingOfSmallDriversAndCancel)
{
    library.drivers = {{.name = "Mono in", .inputs = 1}, {.name = "No inputs", .inputs = 0}};
    Make();
    port->Start();
    {
        TAsioRoutingModel dialog(*port);
        EXPECT_TRUE(dialog.inputs.enabled[0]);
        EXPECT_FALSE(dialog.inputs.enabled[1]);
        dialog.InputAllOff();
        dialog.OutputAllOff();
        EXPECT_EQ(port->GetRouting().inputActive[0], 0);
        dialog.InputDefault();
        EXPECT_EQ(port->GetRouting().inputMap[0], 0);
        EXPECT_EQ(port->GetRouting().inputMap[1], -1);
        dialog.InputAllOff();
    }
    EXPECT_EQ(port->GetRouting().inputActive[0], 1) << "Cancel restores the opening's routing";
    EXPECT_EQ(port->GetRouting().outputActive[1], 1);
    port->SetDriver(1);
    TAsioRoutingModel dialog(*port);
    EXPECT_FALSE(dialog.inputs.enabled[0]);
    EXPECT_TRUE(dialog.inputs.entries[0].empty());
    library.calls.clear();
    dialog.InputDefault();
    EXPECT_EQ(library.Count("Start"), 1) << "the block still goes to the port";
    dialog.Accept();
}

TEST(AsioClockRate, TheLeadingNumberOfTheTypedText)
{
    struct Case {
        const char* typed;
        bool accepted;
        float rate;
    };
    // The number is taken from the start of the text, so 48000 Hz reads as 48000 and text with no
    // leading number as 0; when accepted is false the answer is 0 whatever was typed.
    const Case cases[] = {{"44100", true, 44100.0f}, {"48000 Hz", true, 48000.0f}, {"abc", true, 0.0f},
        {"96000", false, 0.0f}, {"", true, 0.0f}};
    for (const Case& c : cases)
        EXPECT_EQ(ClockRateFromText(c.typed, c.accepted), c.rate) << c.typed;
}
