// The audio thread selects programs from MIDI and a host thread renames
// them while the editor's thread shows the control page and types into its
// fields: the fields reach the page only through the editor's idle, and
// one idle after the traffic shows the final program and name whole.
#include "CTextEdit.h"
#include "EditorRig.h"
#include "OxVView.h"
#include "ProgramNumberText.h"
#include "Q9Program.h"
#include "VstKeys.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

TEST(FieldsWhileMidiPlays, TheLastProgramAndNameShowWhole)
{
    EditorRig rig;
    ASSERT_NE(rig.q9, nullptr);
    rig.host.start();
    ASSERT_EQ(rig.open(), 1);
    rig.idle();
    rig.window().script({{560, 10, kLButton}, {560, 10, 0}});
    rig.idle();
    rig.idle();
    ASSERT_EQ(rig.editor->getViewIndex(), Q9Editor::kControlPage);

    std::atomic<bool> playing {true};
    std::thread audio([&] {
        for (int block = 0; block < 600; ++block) {
            rig.host.programChange(0, block % 120);
            rig.host.noteOn(0, 60 + block % 12, 100);
            rig.host.render(128);
        }
        playing = false;
    });
    std::thread renamer([&] {
        for (int i = 0; playing; ++i) {
            std::string name = i % 2 ? "Short" : "A name of twenty-three!";
            rig.q9->setProgramName(name.data());
        }
    });
    for (int i = 0; playing; ++i) {
        if (i % 50 == 0) {
            rig.window().script({{350, 36, kLButton}, {350, 36, 0}});
            rig.window().type("7", i % 100 ? VKEY_RETURN : VKEY_ESCAPE);
        }
        rig.idle();
    }
    audio.join();
    renamer.join();
    while (rig.window().scriptLeft() > 0)
        rig.idle();
    rig.idle();
    rig.host.programChange(0, 77);
    rig.host.render(128);
    std::string final = "Final";
    rig.q9->setProgramName(final.data());
    rig.idle();
    rig.idle();
    OxVView* page = rig.editor->getPage();
    const int program = static_cast<int>(rig.host.dispatch(effGetProgram));
    EXPECT_EQ(program, 77);
    EXPECT_EQ(static_cast<CTextEdit*>(page->getControl(60))->getText(), programNumberText(program));
    EXPECT_EQ(static_cast<CTextEdit*>(page->getControl(61))->getText(), programText(program));
    EXPECT_STREQ(static_cast<CTextEdit*>(page->getControl(62))->getText(), "Final");
    rig.host.dispatch(effEditClose);
}
