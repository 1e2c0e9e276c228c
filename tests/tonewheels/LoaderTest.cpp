// Loading a set by id: the refusals with their messages, and that a refused
// file leaves the set that was playing in place.
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>

#include "Q9AudioData.h"
#include "Q9Inspection.h"
#include "SandboxedOrganRig.h"

namespace {

using setbytes::Bytes;

// A plug-in started with the sets 1 ("Playing") and 2 ("Other"), set 1 loaded.
class TonewheelLoader : public testing::Test {
protected:
    // Each test starts from the same state: two sets written into "sets", the set folder pointed
    // there, the plug-in built, and set 1 confirmed as loaded. The recorded messages are then
    // cleared, so only the test's own message boxes are counted.
    void SetUp() override
    {
        rig.put("sets/Playing.tws", SandboxedOrganRig::set(1, "Playing"));
        rig.put("sets/Other.tws", SandboxedOrganRig::set(2, "Other"));
        rig.useTonewheelDir("sets");
        // Starting at true means the assertion below passes only if start reports success by
        // clearing it.
        bool failed = true;
        plugin = rig.start(failed);
        ASSERT_FALSE(failed);
        ASSERT_EQ(plugin->getTonewheelSetId(), 1);
        msgbox::ClearRecorded();
    }

    // Reaches the plug-in's engine, which holds the current set and does the loading.
    Q9AudioData& engine() { return Q9Inspection::engine(*plugin); }

    SandboxedOrganRig rig;
    std::unique_ptr<Q9> plugin;
};

// One way to spoil the "Other" file: a label for the trace, the change made to its bytes, and the
// exact text of the single message box it must raise.
struct Refusal {
    const char* what;
    void (*damage)(Bytes&);
    const char* message;
};

// Three kinds of damage share one message, so the text alone does not tell them apart. The kind-1
// text names both the set and its file, which is why the file is written as Other.tws with the
// name "Other".
const Refusal kRefusals[] = {
    {"wrong magic", [](Bytes& b) { b[3] = 'X'; }, "Could not load Tones File! Wrong ID!"},
    {"kind 1", [](Bytes& b) { setbytes::putInt(b, setbytes::kKind, 1); },
        "Please reinstall ToneWheel \"Other\" in File Other.tws !"},
    {"90 tones", [](Bytes& b) { setbytes::putInt(b, setbytes::kTones, 90); },
        "Could not load Tones File! Wrong number of tones!"},
    {"too much data", [](Bytes& b) { setbytes::putInt(b, setbytes::kDataSize, 810820); },
        "Could not load Tones file! Too much data!"},
    {"cut short", [](Bytes& b) { b.resize(b.size() - 100); }, "Could not load Tones File! The file is damaged!"},
    {"wheel out of range", [](Bytes& b) { setbytes::putInt(b, setbytes::kManualWheels, 200); },
        "Could not load Tones File! The file is damaged!"},
    {"NaN sample",
        [](Bytes& b) { setbytes::putFloat(b, setbytes::kSamples + 40, std::numeric_limits<float>::quiet_NaN()); },
        "Could not load Tones File! The file is damaged!"},
};

TEST_F(TonewheelLoader, RefusesABadFileWithItsMessageAndKeepsThePlayingSet)
{
    // The set's address is kept so each refusal can be checked to leave the very same object in
    // place, not just the same id.
    const TonewheelSet* playing = &engine().tonewheelSet();
    for (const Refusal& r : kRefusals) {
        SCOPED_TRACE(r.what);
        // Cleared on every pass, so the single recorded message belongs to this refusal alone.
        msgbox::ClearRecorded();
        // A fresh good copy each time, so each damage is tried on its own and the damages never
        // add up.
        Bytes bytes = SandboxedOrganRig::set(2, "Other");
        r.damage(bytes);
        rig.put("sets/Other.tws", bytes);
        // -1 is the answer for a file that was found but refused.
        EXPECT_EQ(engine().loadTonewheelSet(2), -1);
        const auto shown = msgbox::Recorded();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text, r.message);
        EXPECT_EQ(shown[0].caption, "Orvex Q9");
        EXPECT_EQ(shown[0].kind, 0);
        EXPECT_EQ(plugin->getTonewheelSetId(), 1);
        EXPECT_EQ(&engine().tonewheelSet(), playing);
    }
}

TEST_F(TonewheelLoader, RefusesAFileThatIsGone)
{
    std::filesystem::remove(rig.path("sets/Other.tws"));
    // A missing file gets its own message, worded differently from the refusals above ("tonewheel
    // file", lower case).
    EXPECT_EQ(engine().loadTonewheelSet(2), -1);
    ASSERT_EQ(msgbox::Recorded().size(), 1u);
    EXPECT_EQ(msgbox::Recorded()[0].text, "Could not load tonewheel file! File not found!");
    EXPECT_EQ(plugin->getTonewheelSetId(), 1);
}

TEST_F(TonewheelLoader, LoadsAnotherSetAndAnswersTheCurrentOneWithoutReading)
{
    const TonewheelSet* before = &engine().tonewheelSet();
    EXPECT_EQ(engine().loadTonewheelSet(2), 1);
    EXPECT_EQ(plugin->getTonewheelSetId(), 2);
    EXPECT_NE(&engine().tonewheelSet(), before);

    // With set 2 already current, asking for it again answers 1 without reading, as the file is
    // gone by then. Id 77, which has no file, answers 0 and, unlike a refusal, shows no message
    // box.
    std::filesystem::remove(rig.path("sets/Other.tws"));
    EXPECT_EQ(engine().loadTonewheelSet(2), 1);
    EXPECT_EQ(engine().loadTonewheelSet(77), 0);
    EXPECT_TRUE(msgbox::Recorded().empty());
}

}  // namespace
