// The organ's controls driven with the mouse as a musician does, on the
// off-screen window: what the engine, the host's log and the MIDI out see,
// and what the window shows.
#include "CFrame.h"
#include "EditorRig.h"
#include "OxVView.h"
#include "Q9ParameterTable.h"
#include "Q9Program.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace {

// A press at (x, y), then one pixel of movement per poll over pixels, then
// the release where the pointer stopped.
void drag(OffscreenBackend& window, int x, int y, int pixels, int buttons)
{
    const int direction = pixels < 0 ? -1 : 1;
    for (int i = 0; i <= std::abs(pixels); ++i)
        window.script({x, y + direction * i, buttons});
    window.script({x, y + pixels, 0});
}

struct DragCase {
    const char* what;
    int tag;
    int x;
    int y;
    int pixels;  // positive: downward
    int buttons;
    float start;
    float end;
    float firstStep;  // the change that the first pixel makes
    bool sendsController;
};

const DragCase kDrags[] = {
    {"upper 8' drawbar, 25 px down", q9param::kUpperDrawbars + q9param::kEightFoot, 498, 80, 25, kLButton, 0.0f, 0.5f,
        0.02f, true},
    {"pedal 16' drawbar, 50 px down: all the way", q9param::kPedalDrawbars + q9param::kSixteenFoot, 177, 80, 50,
        kLButton, 0.0f, 1.0f, 0.02f, true},
    {"lower 4' drawbar with Shift needs 200 px", q9param::kLowerDrawbars + q9param::kFourFoot, 350, 80, 50,
        kLButton | kShift, 0.0f, 0.25f, 0.005f, true},
    {"drawbar pushed in past 0 stops at 0", q9param::kUpperDrawbars + q9param::kSixteenFoot, 472, 140, -40, kLButton,
        0.5f, 0.0f, 0.02f, true},
    {"expression pedal rises 150 px up", q9param::kExpression, 630, 440, -45, kLButton, 0.0f, 0.3f, 1 / 150.0f, true},
    {"vibrato mode knob: linear, 150 px", Q9::kVibratoModeParameter, 135, 124, -30, kLButton, 0.0f, 0.2f, 1 / 150.0f,
        false},
    {"vibrato mode knob with the right button: 600 px", Q9::kVibratoModeParameter, 135, 124, -60, kRButton, 0.0f, 0.1f,
        1 / 600.0f, false},
};

}  // namespace

TEST(Controls, DragsMoveParameterHostAndMidiOut)
{
    for (const DragCase& c : kDrags) {
        SCOPED_TRACE(c.what);
        EditorRig rig;
        ASSERT_NE(rig.q9, nullptr);
        rig.host.setParameter(c.tag, c.start);
        ASSERT_EQ(rig.open(), 1);
        rig.idle();
        drag(rig.window(), c.x, c.y, c.pixels, c.buttons);
        // The host holds its input back while it idles inside the drag: a
        // key pressed after the release must find it taking input again.
        std::optional<std::size_t> idlesAtRelease;
        rig.window().onPoll = [&](OffscreenBackend& window) {
            if (window.scriptLeft() == 0 && !idlesAtRelease)
                idlesAtRelease = rig.host.callsOf(audioMasterIdle).size();
        };
        rig.idle();
        EXPECT_EQ(rig.window().scriptLeft(), 0u);
        EXPECT_EQ(rig.host.callsOf(audioMasterIdle).size(), idlesAtRelease) << "host idles after the release";
        EXPECT_NEAR(rig.host.getParameter(c.tag), c.end, 1e-4);
        // A gesture only for a parameter the host knows of.
        const std::size_t gestures = c.tag < rig.host.effect()->numParams ? 1u : 0u;
        EXPECT_EQ(rig.callsFor(audioMasterBeginEdit, c.tag).size(), gestures);
        EXPECT_EQ(rig.callsFor(audioMasterEndEdit, c.tag).size(), gestures);
        const auto automated = rig.callsFor(audioMasterAutomate, c.tag);
        ASSERT_FALSE(automated.empty());
        EXPECT_NEAR(automated.back().opt, c.end, 1e-4);
        EXPECT_NEAR(std::abs(automated.front().opt - c.start), c.firstStep, 1e-4);
        bool sent = false;
        for (const VstMidiEvent& e : rig.sentAfterBlock()) {
            const auto* d = reinterpret_cast<const unsigned char*>(e.midiData);
            if (d[0] == 0xB0 && d[1] == q9OutController(c.tag) && d[2] == static_cast<int>(c.end * 127))
                sent = true;
        }
        EXPECT_EQ(sent, c.sendsController);
        const CControl* control = rig.editor->getPage()->getControl(c.tag);
        ASSERT_NE(control, nullptr);
        const auto* knob = dynamic_cast<const CAnimKnob*>(control);
        ASSERT_NE(knob, nullptr);
        const int frames = knob->getFrames();
        CBitmap* strip = control->getBackground();
        EXPECT_TRUE(showsImage(rig.window(), control->getViewSize(), strip,
            static_cast<int>(std::floor(c.end * (frames - 1))), strip->getHeight() / frames));
    }
}

// A knob held still after a move tells the host nothing more, though the
// plug-in shows its quantised value back while the drag goes on.
TEST(Controls, AQuantisedKnobHeldStillAfterAMoveIsQuiet)
{
    struct Case {
        const char* what;
        int tag;
        int x;
        int y;
    };
    const Case cases[] = {{"bank", Q9::kBankParameter, 40, 190}, {"vibrato mode", Q9::kVibratoModeParameter, 135, 124}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditorRig rig;
        ASSERT_NE(rig.q9, nullptr);
        rig.host.start();
        rig.host.setParameter(c.tag, 0.0f);
        ASSERT_EQ(rig.open(), 1);
        rig.idle();
        constexpr int kHeld = 40;
        rig.window().script({c.x, c.y, kLButton});
        for (int i = 0; i < kHeld; ++i)
            rig.window().script({c.x, c.y - 40, kLButton});
        rig.window().script({c.x, c.y - 40, 0});
        // The organ plays a block at every poll; by the fifth the move is
        // made and all it sends is out.
        int polls = 0;
        std::size_t moved = 0;
        std::size_t movedEvents = 0;
        rig.window().onPoll = [&](OffscreenBackend&) {
            rig.host.render(64);
            if (++polls == 5) {
                moved = rig.host.calls().size();
                movedEvents = rig.host.eventsFromPlugin().size();
            }
        };
        rig.idle();
        rig.host.render(64);
        ASSERT_EQ(rig.window().scriptLeft(), 0u);
        ASSERT_GT(moved, 0u);
        int automated = 0;
        for (std::size_t i = moved; i < rig.host.calls().size(); ++i)
            automated += rig.host.calls()[i].opcode == audioMasterAutomate ? 1 : 0;
        EXPECT_EQ(automated, 0);
        EXPECT_EQ(rig.host.eventsFromPlugin().size(), movedEvents);
        // The host knows no parameter of this index: no gesture either.
        ASSERT_GE(c.tag, rig.host.effect()->numParams);
        for (VstInt32 opcode : {audioMasterBeginEdit, audioMasterEndEdit})
            EXPECT_TRUE(rig.callsFor(opcode, c.tag).empty()) << opcode;
    }
}

TEST(Controls, ControlClickRestoresTheStoredProgramValue)
{
    EditorRig rig;
    ASSERT_NE(rig.q9, nullptr);
    const float stored = *rig.q9->storedValue(q9param::kUpperDrawbars + q9param::kEightFoot);
    rig.host.setParameter(q9param::kUpperDrawbars + q9param::kEightFoot, stored < 0.5f ? 1.0f : 0.0f);
    ASSERT_EQ(rig.open(), 1);
    rig.idle();
    rig.window().script({{498, 90, kLButton | kControl}, {498, 120, 0}});
    rig.idle();
    rig.idle();
    EXPECT_FLOAT_EQ(rig.host.getParameter(q9param::kUpperDrawbars + q9param::kEightFoot), stored);
    ASSERT_EQ(rig.callsFor(audioMasterAutomate, 17).size(), 1u);
    // No drag follows the restore.
    EXPECT_TRUE(rig.callsFor(audioMasterBeginEdit, 17).empty());
    bool sent = false;
    for (const VstMidiEvent& e : rig.sentAfterBlock()) {
        const auto* d = reinterpret_cast<const unsigned char*>(e.midiData);
        sent = sent || (d[0] == 0xB0 && d[1] == q9OutController(17) && d[2] == static_cast<int>(stored * 127));
    }
    EXPECT_TRUE(sent);

    // The bank and vibrato-mode knobs have no stored value: nothing happens.
    const std::size_t before = rig.host.calls().size();
    const int bank = static_cast<int>(rig.q9->getParameter(Q9::kBankParameter));
    rig.window().script({{40, 190, kLButton | kControl}, {40, 190, 0}, {135, 124, kLButton | kControl}});
    rig.idle();
    rig.idle();
    rig.idle();
    EXPECT_EQ(static_cast<int>(rig.q9->getParameter(Q9::kBankParameter)), bank);
    for (std::size_t i = before; i < rig.host.calls().size(); ++i) {
        EXPECT_NE(rig.host.calls()[i].opcode, audioMasterAutomate);
        EXPECT_NE(rig.host.calls()[i].opcode, audioMasterBeginEdit);
    }
}

TEST(Controls, SwitchFlashesPressedThenShowsOnAndChangesAfter60Ms)
{
    EditorRig rig;
    ASSERT_NE(rig.q9, nullptr);
    rig.host.setParameter(q9param::kPercussionOn, 0.5f);  // truncates to off: a click turns it on
    ASSERT_EQ(rig.open(), 1);
    rig.idle();
    const CControl* perc = rig.editor->getPage()->getControl(28);
    ASSERT_NE(perc, nullptr);
    CBitmap* images = perc->getBackground();
    const int imageHeight = images->getHeight() / 3;
    std::vector<bool> pressedShown;
    std::vector<bool> changed;
    long long pressedAt = -1;
    long long changedAt = -1;
    rig.window().onPoll = [&](OffscreenBackend& window) {
        if (window.buttons() && pressedAt < 0)
            pressedAt = window.milliseconds();
        if (pressedAt >= 0 && changedAt < 0 && !rig.callsFor(audioMasterAutomate, 28).empty())
            changedAt = window.milliseconds();
        pressedShown.push_back(showsImage(window, perc->getViewSize(), images, 1, imageHeight));
    };
    rig.window().script({{640, 120, kRButton}});
    rig.idle();
    rig.idle();
    rig.window().onPoll = nullptr;
    // Off before the press, pressed during the flash (drawn at the polls
    // inside it).
    ASSERT_GE(pressedShown.size(), 3u);
    EXPECT_FALSE(pressedShown[0]);
    EXPECT_TRUE(pressedShown[2]);
    EXPECT_TRUE(showsImage(rig.window(), perc->getViewSize(), images, 2, imageHeight));
    EXPECT_FLOAT_EQ(rig.host.getParameter(q9param::kPercussionOn), 1.0f);
    const auto automated = rig.callsFor(audioMasterAutomate, 28);
    ASSERT_EQ(automated.size(), 1u);
    EXPECT_FLOAT_EQ(automated[0].opt, 1.0f);
    // The parameter changed only once the flash was over.
    EXPECT_GT(changedAt - pressedAt, 60);

    rig.window().script({{640, 120, kLButton}});
    rig.idle();
    rig.idle();
    EXPECT_FLOAT_EQ(rig.host.getParameter(q9param::kPercussionOn), 0.0f);
    EXPECT_TRUE(showsImage(rig.window(), perc->getViewSize(), images, 0, imageHeight));
}

TEST(Controls, AHostThatIdlesAndClosesTheEditorInsideADragEndsItCleanly)
{
    EditorRig rig;
    ASSERT_NE(rig.q9, nullptr);
    rig.host.setParameter(q9param::kUpperDrawbars + q9param::kEightFoot, 0.0f);
    ASSERT_EQ(rig.open(), 1);
    rig.idle();
    rig.idleInsideLoops([&](int poll) {
        if (poll == 10)
            rig.host.dispatch(effEditClose);
    });
    drag(rig.window(), 498, 80, 40, kLButton);
    rig.idle();
    EXPECT_FALSE(rig.editor->isOpen());
    EXPECT_EQ(rig.q9->editorPage(), nullptr);
    // The gesture ended when the window went, with its end edit.
    EXPECT_EQ(rig.callsFor(audioMasterBeginEdit, 17).size(), 1u);
    EXPECT_EQ(rig.callsFor(audioMasterEndEdit, 17).size(), 1u);
    const float reached = rig.host.getParameter(q9param::kUpperDrawbars + q9param::kEightFoot);
    EXPECT_GT(reached, 0.0f);
    EXPECT_LT(reached, 0.8f);
    ASSERT_EQ(rig.open(), 1);
    rig.idle();
    EXPECT_FLOAT_EQ(rig.editor->getPage()->getControl(17)->getValue(), reached);
}
