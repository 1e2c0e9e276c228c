/*
 * Tests the host's computer-keyboard handling. Unmodified note keys play the upper manual, both as
 * a word sent to the MIDI output and as an event queued for the plug-in, and a key that is held
 * sounds only once. Notes end on release, on focus loss and at shut-down. Shifted keys and special
 * keys go to the plug-in editor as key events instead. The plug-in's own key callback enters the
 * same path.
 */
#include "AppEntries.h"
#include "HostRig.h"

#include <gtest/gtest.h>

namespace {

using Log = std::vector<std::string>;

// Keys as the frame window hands them over: (modifier, scan code, down) and
// special keys; what reaches the MIDI outputs, the plug-in's queue and its
// editor is logged.
class Keys : public ::testing::Test {
protected:
    void SetUp() override
    {
        rig.Start();
        // With upper channel 3, note-ons go out with status 0x93. The sent word packs status, note
        // and velocity from the low byte up, so Z gives 0x403093: note 0x30 = 48 at velocity 0x40
        // = 64.
        rig.rig.midi->upper = 3;
    }
    // The log is cleared first, so only what this one key produced is returned.
    Log Press(int modifier, int scanCode, int down)
    {
        rig.rig.log.Clear();
        rig.host->OnKey(modifier, scanCode, down);
        return rig.rig.log.Entries();
    }
    Log Special(int modifier, int code)
    {
        rig.rig.log.Clear();
        rig.host->OnSpecialKey(modifier, code);
        return rig.rig.log.Entries();
    }

    HostRig rig;
};

TEST_F(Keys, NoteKeysPlayTheUpperManual)
{
    EXPECT_EQ(Press(0, 44, 1), (Log {"send 0 403093", "queue 1 0 48 64"})) << "Z is note 48";
    EXPECT_EQ(Press(0, 44, 1), Log {}) << "a held key sounds once";
    EXPECT_EQ(Press(0, 44, 0), (Log {"send 0 003093", "queue 1 0 48 0"}));
    EXPECT_EQ(Press(0, 16, 1), (Log {"send 0 403C93", "queue 1 0 60 64"})) << "Q";
    EXPECT_EQ(Press(0, 51, 1), (Log {"send 0 403C93", "queue 1 0 60 64"})) << "comma";
    EXPECT_EQ(Press(0, 27, 1), (Log {"send 0 404F93", "queue 1 0 79 64"})) << "] is the top";
    EXPECT_EQ(Press(0, 30, 1), Log {}) << "A plays nothing";
    EXPECT_EQ(Press(1, 44, 1), Log {}) << "Shift+Z plays nothing";
    EXPECT_EQ(Press(2, 45, 1), Log {}) << "Ctrl+X plays nothing";
}

TEST_F(Keys, NotesEndOnTheirReleaseOnFocusLossAndAtExit)
{
    Press(0, 44, 1);
    // A release ends the note whatever modifier is held at the time.
    EXPECT_EQ(Press(1, 44, 0), (Log {"send 0 003093", "queue 1 0 48 0"})) << "released with Shift held";
    Press(0, 45, 1);
    rig.rig.log.Clear();
    // Focus loss releases every held note key, so the later release of X finds nothing left to
    // end.
    rig.host->OnFocusLost();
    EXPECT_EQ(rig.rig.log.Entries(), (Log {"send 0 003293", "queue 1 0 50 0"}));
    EXPECT_EQ(Press(0, 45, 0), Log {}) << "already released";
    Press(0, 46, 1);
    rig.rig.log.Clear();
    // Stopping the host ends the held note first, before anything else shut-down logs.
    rig.Stop();
    const Log log = rig.rig.log.Entries();
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[0], "send 0 003493");
    EXPECT_EQ(log[1], "queue 1 0 52 0");
}

TEST_F(Keys, ShiftedKeysAndSpecialKeysReachTheEditor)
{
    EXPECT_EQ(Press(1, 2, 1), (Log {"edit key 49 0 1"})) << "Shift+1";
    EXPECT_EQ(Press(1, 53, 1), (Log {"edit key 45 0 1"})) << "Shift+/ sends -";
    EXPECT_EQ(Press(1, 2, 0), Log {});
    EXPECT_EQ(Press(2, 2, 1), Log {});
    EXPECT_EQ(Special(2, 0), (Log {"edit key 0 12 8"})) << "Ctrl+Up";
    EXPECT_EQ(Special(1, 3), (Log {"edit key 0 13 1"})) << "Shift+Right";
    EXPECT_EQ(Special(0, 6), (Log {"edit key 113 0 1"})) << "F1";
    EXPECT_EQ(Special(0, 17), (Log {"edit key 114 0 1"})) << "F12";
    EXPECT_EQ(Special(0, 18), (Log {"edit key 120 0 1"})) << "Space";
    EXPECT_EQ(Special(1, 6), Log {}) << "Shift+F1";
    EXPECT_EQ(Special(0, 14), Log {}) << "F9";
    EXPECT_EQ(Special(0, 15), Log {}) << "F10";
}

// The plug-in's key callback enters the same way, with its modifier bits.
TEST_F(Keys, TheEditorsKeyCallbackPlaysToo)
{
    rig.rig.log.Clear();
    // GetKeyReceiver is the global entry that the plug-in's callback uses; it is null once the
    // host is gone.
    GetKeyReceiver()->OnKey(0, 44, true);
    GetKeyReceiver()->OnKey(1, 2, true);
    EXPECT_EQ(rig.rig.log.Entries(), (Log {"send 0 403093", "queue 1 0 48 64", "edit key 49 0 1"}));
    rig.Stop();
    EXPECT_EQ(GetKeyReceiver(), nullptr);
}

}  // namespace
