/*
 * Drives the soundcard dialog window with a scripted sequence: Look steps copy the control state
 * at that point, Drag and Select act as the user would, and Ok or Escape ends the dialog. The test
 * then checks the copied state and what the port kept.
 */
#include "SoundcardWindow.h"
#include "FakeDialog.h"
#include "WavePortFixture.h"

// The dialog as its window shows it and as the user drives it.
class SoundcardWindow : public WavePortFixture {
protected:
    framework::FakeDialogs fake;
};

TEST_F(SoundcardWindow, ShowsThePortAndAppliesEveryChangeAtOnce)
{
    WriteRegistryInt("MmeInDelay", 402);
    WriteRegistryInt("MmeOutDelay", 100);
    TMultiMedia& p = Make();
    framework::FakeControl recordSlider, recordText, playSlider, playText;
    int playAhead = 0;
    // The lambdas copy values out, so the checks run after RunSoundcardWindow returns.
    fake.Script({framework::Look([&](const framework::FakeState& s) {
                     recordSlider = s.At(SoundcardControl::kRecordAhead);
                     recordText = s.At(SoundcardControl::kRecordText);
                 }),
        framework::Drag(SoundcardControl::kPlayAhead, {3, 0}), framework::Look([&](const framework::FakeState& s) {
            playText = s.At(SoundcardControl::kPlayText);
            // Read inside the script, so this is the value the drag applied before Ok.
            playAhead = p.GetPlayAhead();
        }),
        framework::Select(SoundcardControl::kOutPorts, 0),
        framework::Look([&](const framework::FakeState& s) { playSlider = s.At(SoundcardControl::kPlayAhead); }),
        framework::Ok()});
    RunSoundcardWindow(&p);
    EXPECT_EQ(fake.Shown().templateId, DialogId::kSoundcard);
    EXPECT_EQ(recordText.text, "400 ms");
    EXPECT_TRUE(recordText.readOnly);
    EXPECT_FALSE(recordSlider.enabled);  // input "None"
    // The window slider counts steps: (400 - 10) / 5 = 78 at 400 ms.
    EXPECT_EQ(recordSlider.highest, 78);
    EXPECT_EQ(recordSlider.position, 78);
    EXPECT_EQ(playText.text, "10 ms");
    EXPECT_EQ(playAhead, 10);
    EXPECT_FALSE(playSlider.enabled);  // output "None"
    EXPECT_EQ(p.GetOutPort(), 0);
}

TEST_F(SoundcardWindow, EscapeRestoresAllFour)
{
    TMultiMedia& p = Make();
    const int in = p.GetInPort(), out = p.GetOutPort(), record = p.GetRecordAhead(), play = p.GetPlayAhead();
    // Every change is applied at once, so Escape has to undo all four.
    fake.Script({framework::Select(SoundcardControl::kInPorts, 2), framework::Select(SoundcardControl::kOutPorts, 2),
        framework::Drag(SoundcardControl::kRecordAhead, {9}), framework::Drag(SoundcardControl::kPlayAhead, {20}),
        framework::Escape()});
    RunSoundcardWindow(&p);
    EXPECT_EQ(p.GetInPort(), in);
    EXPECT_EQ(p.GetOutPort(), out);
    EXPECT_EQ(p.GetRecordAhead(), record);
    EXPECT_EQ(p.GetPlayAhead(), play);
}
