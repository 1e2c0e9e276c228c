// What the keyboard page shows when the instrument hands it a value.
#include "CFrame.h"
#include "EditorRig.h"
#include "OxVView.h"
#include "Q9FrontView.h"
#include "Q9ParameterTable.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Snapshots tags 0 to 62, with −1 where the page has no control, so one comparison catches a
// change on any control.
std::vector<float> controlValues(OxVView& page)
{
    std::vector<float> values;
    for (int tag = 0; tag < 63; ++tag)
        values.push_back(page.getControl(tag) ? page.getControl(tag)->getValue() : -1.0f);
    return values;
}

struct Update {
    const char* what;
    int tag;
    float value;
    float shown;  // on the control of the tag; ignored where there is none
};

// Bank values show as bank / 9: bank 3 gives 1/3, and bank 9 gives the knob's end at 1.
const Update kUpdates[] = {
    {"bank 3 shows a third of the knob", Q9::kBankParameter, 3.0f, 1.0f / 3.0f},
    {"bank 9 is the knob's end", Q9::kBankParameter, 9.0f, 1.0f},
    {"an upper drawbar", q9param::kUpperDrawbars + q9param::kEightFoot, 0.25f, 0.25f},
    {"a switch", q9param::kPercussionOn, 1.0f, 1.0f},
    {"the vibrato-mode knob", Q9::kVibratoModeParameter, 0.4f, 0.4f},
    {"a parameter the page has no control for", q9param::kPercussionVolume, 0.5f, 0.0f},
    {"the rotor display of the other page", 57, 0.7f, 0.0f},
    {"the program number", 60, 17.0f, 0.0f},
    {"past the last tag", 90, 1.0f, 0.0f},
};

}  // namespace

TEST(KeyboardPage, UpdateShowsOnlyWhatThePageHas)
{
    EditorRig rig;
    ASSERT_NE(rig.q9, nullptr);
    ASSERT_EQ(rig.open(), 1);
    rig.idle();
    OxVView& page = *rig.editor->getPage();
    for (const Update& u : kUpdates) {
        SCOPED_TRACE(u.what);
        std::vector<float> expected = controlValues(page);
        // Only the update's own control may change; every other entry must stay as it was.
        if (u.tag < 63 && page.getControl(u.tag))
            expected[u.tag] = u.shown;
        page.update(u.tag, u.value);
        EXPECT_EQ(controlValues(page), expected);
    }
}

TEST(KeyboardPage, APageWithoutAFrameLeavesTheSharedBackgroundAlone)
{
    EditorRig rig;
    ASSERT_NE(rig.q9, nullptr);
    ASSERT_EQ(rig.open(), 1);
    CBitmap* background = rig.editor->getFrame()->getBackground();
    ASSERT_NE(background, nullptr);
    const int references = background->referenceCount();
    {
        // Cleared first, so the check below sees the flag as set by this construction.
        q9StartupFailed = false;
        // A page built with no frame must mark startup as failed, build no keyboards, and leave
        // the frame background's reference count unchanged, both during its life and after it.
        Q9FrontView empty(nullptr, rig.editor);
        EXPECT_TRUE(q9StartupFailed);
        EXPECT_EQ(empty.getManual(0), nullptr);
        EXPECT_EQ(background->referenceCount(), references);
    }
    q9StartupFailed = false;
    EXPECT_EQ(background->referenceCount(), references);
    // The frame still holds the same background object.
    EXPECT_EQ(rig.editor->getFrame()->getBackground(), background);
}
