// Finding the tonewheel sets at start-up: the folder tree, the order by id,
// bad files left out, and what happens when there is no set at all.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ModulePath.h"
#include "Q9AudioData.h"
#include "Q9Inspection.h"
#include "Registry.h"
#include "SandboxedOrganRig.h"

namespace {

using setbytes::Bytes;

constexpr char kNoSets[] = "Can't find any tonewheel file! ";
constexpr char kStillNoSets[] = "Could still not find any tonewheel files!";
constexpr char kLocateTitle[] = "Please Locate a tonewheel file !";
constexpr int kPlainBox = 6;
constexpr char kDamaged[] = "These tonewheel files are damaged and are left out: ";
constexpr char kLocateNow[] = "\nWithout any the Q9 can't work properly! \nPlease locate now a tonewheel file. ";

TEST(TonewheelCatalogue, FindsSetsInSubFoldersInIdOrderAndLeavesBadFilesOut)
{
    SandboxedOrganRig rig;
    rig.put("sets/Thirty.tws", SandboxedOrganRig::set(30, "Thirty"));
    rig.put("sets/one/Seven.tws", SandboxedOrganRig::set(7, "Seven"));
    rig.put("sets/two/deeper/Twelve.tws", SandboxedOrganRig::set(12, "Twelve"));
    Bytes cut = SandboxedOrganRig::set(3, "Cut");
    cut.resize(cut.size() / 2);
    rig.put("sets/one/Cut.tws", cut);
    rig.put("sets/two/Junk.tws", Bytes(10, 0x55));
    Bytes kindZero = SandboxedOrganRig::set(4, "Kind zero");
    setbytes::putInt(kindZero, setbytes::kKind, 0);
    rig.put("sets/KindZero.tws", kindZero);
    rig.put("sets/Reserved.tws", SandboxedOrganRig::set(Q9::kNoTonewheelSet, "Reserved"));
    rig.useTonewheelDir("sets");

    bool failed = true;
    const auto plugin = rig.start(failed);
    EXPECT_FALSE(failed);
    std::vector<int> ids;
    for (const auto& [id, info] : plugin->getTonewheelSets()) {
        EXPECT_EQ(info.menuPosition, int(ids.size()));
        ids.push_back(id);
    }
    EXPECT_EQ(ids, (std::vector<int> {7, 12, 30}));
    EXPECT_STREQ(plugin->getTonewheelSets().at(12).name.Text(), "Twelve");
    EXPECT_EQ(plugin->tonewheelIdAt(0), 7);
    EXPECT_EQ(plugin->tonewheelIdAt(2), 30);
    EXPECT_EQ(plugin->tonewheelIdAt(3), 0);
    EXPECT_EQ(plugin->tonewheelMenuIndex(30), 2);
    EXPECT_EQ(plugin->getTonewheelSetId(), 7);
    // The folder stays the top of the tree, not the folder of the last file.
    EXPECT_EQ(std::string(ReadRegistryString("TonewheelDir", "").Text()), rig.path("sets"));
    EXPECT_TRUE(rig.messages("Could not load").empty());
    // The damaged sets, not the sets of another kind, are named once.
    const auto damaged = rig.messages(kDamaged);
    ASSERT_EQ(damaged.size(), 1u);
    EXPECT_EQ(damaged[0].text, std::string(kDamaged) + "Cut.tws, Junk.tws");
    for (const auto& [tones, position] : {std::pair {91, 0}, {75, 1}, {50, 2}, {25, 3}, {60, 0}}) {
        Q9Inspection::engine(*plugin).maxTones = tones;
        EXPECT_EQ(plugin->tonesMenuIndex(), position) << tones << " tones";
    }
}

// A set file cut anywhere, even inside its header, is named as damaged.
TEST(TonewheelCatalogue, ASetCutAtAnyLengthIsNamed)
{
    for (const std::size_t length : {std::size_t(0), std::size_t(4), setbytes::kKind + 3, setbytes::kBody}) {
        SCOPED_TRACE(length);
        SandboxedOrganRig rig;
        rig.put("sets/Whole.tws", SandboxedOrganRig::set(7, "Whole"));
        Bytes cut = SandboxedOrganRig::set(3, "Cut");
        cut.resize(length);
        rig.put("sets/Cut.tws", cut);
        rig.useTonewheelDir("sets");
        bool failed = true;
        const auto plugin = rig.start(failed);
        EXPECT_FALSE(failed);
        const auto damaged = rig.messages(kDamaged);
        ASSERT_EQ(damaged.size(), 1u);
        EXPECT_EQ(damaged[0].text, std::string(kDamaged) + "Cut.tws");
    }
}

// A set in "Q9 TonewheelSets" beside the library for as long as it lives.
struct SetBesideTheLibrary {
    explicit SetBesideTheLibrary(int32_t id)
    {
        std::filesystem::create_directories(folder);
        const Bytes set = SandboxedOrganRig::set(id, "Beside");
        std::ofstream(folder / "Beside.tws", std::ios::binary)
            .write(reinterpret_cast<const char*>(set.data()), std::streamsize(set.size()));
    }
    ~SetBesideTheLibrary() { std::filesystem::remove_all(folder); }
    const std::filesystem::path folder = std::filesystem::path(ModuleFolder()) / "Q9 TonewheelSets";
};

TEST(TonewheelCatalogue, LooksBesideTheLibraryWithoutTonewheelDir)
{
    SandboxedOrganRig rig;
    bool failed = true;
    const auto plugin = [&] {
        SetBesideTheLibrary beside(5);
        return rig.start(failed);
    }();
    EXPECT_FALSE(failed);
    EXPECT_EQ(plugin->getTonewheelSetId(), 5);
    EXPECT_TRUE(rig.messages(kNoSets).empty());
}

// A folder in the settings that was moved or emptied falls back to the sets
// beside the library before anyone is asked.
TEST(TonewheelCatalogue, AStaleTonewheelDirFallsBackToTheSetsBesideTheLibrary)
{
    for (const char* stale : {"moved away", "emptied", "garbled\x01/\x7f"}) {
        SCOPED_TRACE(stale);
        SandboxedOrganRig rig;
        std::filesystem::create_directories(rig.path("emptied"));
        rig.useTonewheelDir(stale);
        rig.dialogs.Cancel();
        bool failed = true;
        const auto plugin = [&] {
            SetBesideTheLibrary beside(6);
            return rig.start(failed);
        }();
        EXPECT_FALSE(failed);
        EXPECT_EQ(plugin->getTonewheelSetId(), 6);
        EXPECT_TRUE(rig.messages(kNoSets).empty());
        for (const auto& asked : rig.dialogs.Requests())
            EXPECT_NE(asked.title, kLocateTitle);
    }
}

// With every set damaged the message says so, instead of finding none.
TEST(TonewheelCatalogue, EverySetDamagedIsSaidSo)
{
    SandboxedOrganRig rig;
    Bytes cut = SandboxedOrganRig::set(3, "Cut");
    cut.resize(cut.size() / 2);
    rig.put("sets/Cut.tws", cut);
    rig.useTonewheelDir("sets");
    rig.dialogs.Cancel();
    bool failed = false;
    const auto plugin = rig.start(failed);
    EXPECT_TRUE(failed);
    EXPECT_TRUE(rig.messages(kNoSets).empty());
    const auto said = rig.messages("Every tonewheel file found is damaged");
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0].text, std::string("Every tonewheel file found is damaged: Cut.tws") + kLocateNow);
    EXPECT_EQ(said[0].kind, kPlainBox);
}

// Without any set the user is asked to locate one.
struct LocateCase {
    const char* what;
    const char* chosen;  // null: the dialog is cancelled
    bool setsThere;
    bool loads;
};

const LocateCase kLocateCases[] = {
    {"cancelled", nullptr, false, false},
    {"a folder with sets", "located/Any.tws", true, true},
    {"a folder without sets", "empty/Any.tws", false, false},
    // The folder stored is the picked file's folder, never the file itself,
    // a folder that is not there, or the root.
    {"a file of another type", "located/readme.txt", true, true},
    {"a file in a folder that is gone", "gone/Any.tws", false, false},
    {"a file at the root", "/Any.tws", false, false},
};

TEST(TonewheelCatalogue, AsksForASetWhenThereIsNone)
{
    for (const LocateCase& c : kLocateCases) {
        SCOPED_TRACE(c.what);
        SandboxedOrganRig rig;
        rig.useTonewheelDir("nowhere");
        std::filesystem::create_directories(rig.path("empty"));
        if (c.setsThere)
            rig.put("located/sub/Found.tws", SandboxedOrganRig::set(21, "Found"));
        if (c.chosen)
            rig.dialogs.Choose(c.chosen[0] == '/' ? c.chosen : rig.path(c.chosen));
        else
            rig.dialogs.Cancel();

        bool failed = false;
        const auto plugin = rig.start(failed);
        EXPECT_EQ(failed, !c.loads);
        const auto asked = rig.messages(kNoSets);
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].kind, kPlainBox);
        EXPECT_EQ(asked[0].text,
            std::string(kNoSets) + "\nWithout any the Q9 can't work properly! \nPlease locate now a tonewheel file. ");
        ASSERT_FALSE(rig.dialogs.Requests().empty());
        EXPECT_EQ(rig.dialogs.Requests()[0].title, kLocateTitle);
        EXPECT_EQ(rig.messages(kStillNoSets).size(), c.chosen && !c.setsThere ? 1u : 0u);
        const std::string dir = ReadRegistryString("TonewheelDir", "").Text();
        EXPECT_EQ(dir, rig.path(c.loads ? "located" : "nowhere"));
        if (c.loads) {
            EXPECT_EQ(plugin->getTonewheelSetId(), 21);
        }
    }
}

}  // namespace
