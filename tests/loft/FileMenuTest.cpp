/*
 * Checks the recent-files part of the File menu: how a path is shortened for display, and how a
 * list loaded from the numbered registry entries File1, File2, ... is shown, reordered and written
 * back. The RecentFiles fixture points the configuration directory at a fresh temporary folder
 * before opening the application's key, so each test starts with nothing stored. Each test builds
 * the main menu, creates the list, attaches it to the menu and ends with Destroy, after which the
 * registry holds the list as it then stands.
 */
#include "CommandIds.h"
#include "DMenu.h"
#include "IFileName.h"
#include "Registry.h"
#include "TFileMenu.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

TEST(FileMenu, ShortenKeepsTheFirstPartAndTheName)
{
    struct Case {
        const char* path;
        const char* shown;
    };
    // Per these cases the shown text is the path's first character, then "...", then the part
    // after the last separator: "ab/cd/e.mid" keeps "a" and "e.mid". A path with at most one
    // separator is left whole, and "&" is doubled so the menu shows it as a plain character.
    const Case cases[] = {
        {"/home/u/a/b.q9s", "...b.q9s"},  // a separator first: nothing before the dots
        {"/x.q9s", "/x.q9s"},  // a single separator: unchanged
        {"x.q9s", "x.q9s"},
        {"ab/cd/e.mid", "a...e.mid"},
        {"C:/Music/Sessions/Jazz.mid", "C...Jazz.mid"},
        {"/home/u/Rock&Roll.q9s", "...Rock&&Roll.q9s"},  // "&" is no mnemonic
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(TFileMenu::Shorten(c.path).Text(), c.shown) << c.path;
    }
}

class RecentFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The variable is set before the key is opened, so the registry this test reads and writes
        // is the one in the temporary folder.
        setenv("Q9_CONFIG_DIR", folder_.c_str(), 1);
        OpenAppRegistryKey("Q9");
    }
    // The texts of the File popup, "-" for separators, with their ids.
    static std::vector<std::string> File(DMenu& menu)
    {
        std::vector<std::string> texts;
        // Popup 0 of the model is File; each text is prefixed with its id so the tests can check
        // which ids the list gives its items and its separator.
        const framework::Menu& file = *menu.Model()->At(0).popup;
        for (int i = 0; i < file.Count(); ++i) {
            const auto& item = file.At(i);
            bool separator = item.kind == framework::MenuItem::Kind::Separator;
            texts.push_back(std::to_string(item.id) + " " + (separator ? "-" : item.text));
        }
        return texts;
    }

    // The caller owns the returned heap object; the tests hold it in a unique_ptr.
    static EPtr<IFileName>* Name(const char* path)
    {
        auto* name = new EPtr<IFileName>;
        (*name)->SetFullPath(path);
        return name;
    }

    TemporaryFolder temporary_ {"q9-recent"};
    // Initialized after temporary_ because it is declared after it, so the folder already exists
    // when its path is read.
    std::string folder_ = temporary_.path().string();
};

TEST_F(RecentFiles, LoadsUpToTheFirstGapAndRewritesAtExit)
{
    // There is no File3, so loading stops after File2 and File4 is never read.
    WriteRegistryString("File1", "/home/u/a/one.q9s");
    WriteRegistryString("File2", "/home/u/two.q9s");
    WriteRegistryString("File4", "/home/u/four.q9s");
    DMenu menu(HostResource::kMainMenu);
    IFileMenu* files = TFileMenu::Create();
    files->Attach(&menu);
    // Recent items take ids from 1021 upward, and a separator with id 1020 sits between them and
    // Exit.
    EXPECT_EQ(File(menu),
        (std::vector<std::string> {"1001 &Open Session...", "1002 &Save Session", "1003 Sav&e Session As...", "0 -",
            "1021 ...one.q9s", "1022 ...two.q9s", "1020 -", std::to_string(CommandId::kExit) + " E&xit"}));
    // Only two entries were loaded, so index 2 is past the end.
    EXPECT_EQ(files->Get(2), nullptr);
    files->Destroy();
    EXPECT_STREQ(ReadRegistryString("File1", "").Text(), "/home/u/a/one.q9s");
    EXPECT_STREQ(ReadRegistryString("File2", "").Text(), "/home/u/two.q9s");
    // Destroy writes back only File1 and File2, so the stale File4 is gone and the default comes
    // back.
    EXPECT_STREQ(ReadRegistryString("File4", "gone").Text(), "gone");
}

TEST_F(RecentFiles, WithoutFilesNoItemsAndNoSeparator)
{
    DMenu menu(HostResource::kMainMenu);
    IFileMenu* files = TFileMenu::Create();
    files->Attach(nullptr);  // nothing to attach: no effect
    files->Attach(&menu);
    // Five is the File popup unchanged: no recent items and no extra separator.
    EXPECT_EQ(File(menu).size(), 5u);
    files->Destroy();
}

TEST_F(RecentFiles, AddMovesToTheTopAndDropsTheOldest)
{
    DMenu menu(HostResource::kMainMenu);
    IFileMenu* files = TFileMenu::Create();
    files->Attach(&menu);
    // Nine adds into a list that holds eight: each new path goes to the top, so f9 ends first and
    // f1 falls off.
    for (int i = 1; i <= 9; ++i) {
        std::unique_ptr<EPtr<IFileName>> name(Name(("/s/f" + std::to_string(i) + ".q9s").c_str()));
        files->Add(name->Get());
    }
    TStr path;
    EXPECT_STREQ(files->Get(0)->GetFullPath(path).Text(), "/s/f9.q9s");
    EXPECT_STREQ(files->Get(7)->GetFullPath(path).Text(), "/s/f2.q9s");  // f1 dropped
    EXPECT_EQ(files->Get(8), nullptr);

    std::unique_ptr<EPtr<IFileName>> again(Name("/s/f5.q9s"));
    // f5 is already listed, so it moves to the top instead of being added twice; f9 to f6 shift
    // down one, leaving f4 at index 5.
    files->Add(again->Get());
    EXPECT_STREQ(files->Get(0)->GetFullPath(path).Text(), "/s/f5.q9s");
    EXPECT_STREQ(files->Get(1)->GetFullPath(path).Text(), "/s/f9.q9s");
    EXPECT_STREQ(files->Get(5)->GetFullPath(path).Text(), "/s/f4.q9s");
    EXPECT_EQ(File(menu).size(), 5u + 8u + 1u);  // eight items, one separator
    // Menu item 1021 follows the list's first entry.
    EXPECT_STREQ(menu.GetText(1021, 1).Text(), "...f5.q9s");

    // Removing f5 leaves seven entries, so index 7 and menu item 1028 are gone.
    files->Remove(again->Get());
    EXPECT_STREQ(files->Get(0)->GetFullPath(path).Text(), "/s/f9.q9s");
    EXPECT_EQ(files->Get(7), nullptr);
    EXPECT_STREQ(menu.GetText(1028, 1).Text(), "");
    files->Destroy();
    EXPECT_STREQ(ReadRegistryString("File1", "").Text(), "/s/f9.q9s");
    // Only seven entries are written, so File8 is absent.
    EXPECT_STREQ(ReadRegistryString("File8", "none").Text(), "none");
}

}  // namespace
