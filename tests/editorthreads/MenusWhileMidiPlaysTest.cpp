// The audio thread plays notes, controllers, program changes and tonewheel
// set changes (controller 100) while the editor's thread opens and closes
// the editor, flips pages and moves splits, transpositions and the tone
// count from the menus: the plug-in's side reaches the menus and keys only
// through the editor's idle, and one idle after the traffic shows the final
// state.
#include "EditorRig.h"
#include "EditorTags.h"
#include "OxVMenu.h"
#include "Q9AudioData.h"
#include "Q9Inspection.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <utility>

namespace {

using EditorTag::kKeyboardMenu, EditorTag::kTonesMenu;

// A press on the menu of tag and the entry its popup will choose.
void scriptMenu(EditorRig& rig, int tag, int entry)
{
    const int x = tag == kKeyboardMenu ? 168 : 236;
    rig.window().answerMenu(entry);
    rig.window().script({{x, 10, kLButton}, {x, 10, 0}});
}

}  // namespace

TEST(MenusWhileMidiPlays, OneIdleAfterTheTrafficShowsTheFinalState)
{
    EditorRig rig;
    ASSERT_NE(rig.q9, nullptr);
    rig.host.start();
    ASSERT_EQ(rig.open(), 1);
    rig.idle();

    std::atomic<bool> playing {true};
    std::thread audio([&] {
        for (int block = 0; block < 400; ++block) {
            rig.host.noteOn(0, 36 + block % 48, 100);
            rig.host.controlChange(0, 7, block % 128);
            if (block % 40 == 0)
                rig.host.programChange(0, block % 120);
            if (block % 100 == 0)
                rig.host.controlChange(0, 100, (block / 100) % 2);
            rig.host.render(64);
        }
        playing = false;
    });
    const int keyboardEntries[] = {1, 2, 0, 4, 6, 9, 14, 13, 1};
    for (int i = 0; i < 1000 || playing; ++i) {
        if (i % 250 == 249) {
            rig.host.dispatch(effEditClose);
            ASSERT_EQ(rig.open(), 1);
        } else if (i % 30 == 0) {
            scriptMenu(rig, kKeyboardMenu, keyboardEntries[(i / 30) % 9]);
        } else if (i % 30 == 10) {
            scriptMenu(rig, kTonesMenu, (i / 30) % 4);
        } else if (i % 30 == 20) {
            rig.window().script({{560, 10, kLButton}, {560, 10, 0}});
        }
        rig.idle();
    }
    audio.join();
    while (rig.window().scriptLeft() > 0)
        rig.idle();

    // The final state: 50 tones, the upper manual an octave down, and a
    // split learnt from the next note.
    for (const auto& [tag, entry] :
        {std::pair {kTonesMenu, 2}, {kKeyboardMenu, 6}, {kKeyboardMenu, 0}, {kKeyboardMenu, 1}}) {
        scriptMenu(rig, tag, entry);
        rig.idle();
        rig.idle();
    }
    rig.host.noteOn(0, 60, 100);
    rig.host.render(64);
    rig.idle();

    EXPECT_EQ(Q9Inspection::engine(*rig.q9).maxTones, 50);
    EXPECT_EQ(rig.q9->transposition(IOrganEditing::kUpper), -12);
    EXPECT_EQ(rig.q9->splitKey(IOrganEditing::Split::kLower), 60);
    OxVMenu* keyboard = rig.editor->getMenu(kKeyboardMenu);
    ASSERT_NE(keyboard, nullptr);
    EXPECT_STREQ(keyboard->getEntry(1), "Upper Split: C 3");
    EXPECT_TRUE(keyboard->isCheckEntry(1));
    EXPECT_TRUE(keyboard->isCheckEntry(6));
    EXPECT_FALSE(keyboard->isCheckEntry(0));
    EXPECT_EQ(rig.editor->getMenu(kTonesMenu)->getCurrentIndex(), 2);
    rig.host.dispatch(effEditClose);
}
