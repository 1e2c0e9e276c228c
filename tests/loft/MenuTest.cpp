/*
 * Checks the main menu built from the host resource and the DMenu operations on it. Texts flattens
 * one popup into its item texts, with "-" for separators. The last argument of the DMenu calls
 * picks how the first is read: 1 for a command id found at any depth, 0 for a position. Positions
 * address the top level, except in Delete, which per the test removes from the first popup.
 */
#include "CommandIds.h"
#include "DMenu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The texts of one popup of the menu, "-" for a separator.
std::vector<std::string> Texts(DMenu& menu, int popup)
{
    std::vector<std::string> texts;
    // At(popup).popup is dereferenced unchecked, so popup must name a submenu entry.
    const framework::Menu& items = *menu.Model()->At(popup).popup;
    for (int i = 0; i < items.Count(); ++i) {
        const auto& item = items.At(i);
        texts.push_back(item.kind == framework::MenuItem::Kind::Separator ? "-" : item.text);
    }
    return texts;
}

TEST(MainMenu, HasTheThreePopupsWithTheirItems)
{
    DMenu menu(HostResource::kMainMenu);
    // An ASSERT, because the At calls below index 0 to 2.
    ASSERT_EQ(menu.GetItemCount(), 3);
    EXPECT_EQ(menu.Model()->At(0).text, "&File");
    EXPECT_EQ(menu.Model()->At(1).text, "&System");
    EXPECT_EQ(menu.Model()->At(2).text, "&Demo Song");
    EXPECT_EQ(Texts(menu, 0),
        (std::vector<std::string> {"&Open Session...", "&Save Session", "Sav&e Session As...", "-", "E&xit"}));
    EXPECT_EQ(Texts(menu, 1),
        (std::vector<std::string> {
            "Stop &Audio", "-", "Audio &Port", "Audio &Settings...", "Audio &Routing...", "&MIDI Settings..."}));
    EXPECT_EQ(Texts(menu, 2), (std::vector<std::string> {"&Open MIDI-File...", "-", "&Play", "&Loop"}));
    struct Case {
        int id;
        const char* text;
    };
    // 1212 and 1214 are not among the System popup's direct texts above, yet are found by id, so
    // lookup by id reaches nested submenus.
    const Case ids[] = {{1001, "&Open Session..."}, {1002, "&Save Session"}, {1003, "Sav&e Session As..."},
        {CommandId::kExit, "E&xit"}, {1200, "Stop &Audio"}, {1212, "&Soundcard"}, {1214, "&ASIO"},
        {1203, "Audio &Settings..."}, {1204, "Audio &Routing..."}, {1205, "&MIDI Settings..."},
        {1010, "&Open MIDI-File..."}, {1155, "&Play"}, {1156, "&Loop"}};
    for (const Case& c : ids) {
        EXPECT_STREQ(menu.GetText(c.id, 1).Text(), c.text) << c.id;
    }
}

TEST(MenuOperations, InsertAndDelete)
{
    DMenu menu(HostResource::kMainMenu);
    // The new item goes before the item named by the first argument.
    menu.InsertText(CommandId::kExit, 1021, "first", 1);  // directly before Exit, in File
    menu.InsertSeparator(CommandId::kExit, 1020, 1);
    EXPECT_EQ(Texts(menu, 0),
        (std::vector<std::string> {
            "&Open Session...", "&Save Session", "Sav&e Session As...", "-", "first", "-", "E&xit"}));
    menu.Delete(1020, 1);  // wherever it is
    menu.Delete(0, 0);  // by position: inside the first popup
    EXPECT_EQ(
        Texts(menu, 0), (std::vector<std::string> {"&Save Session", "Sav&e Session As...", "-", "first", "E&xit"}));
    EXPECT_EQ(menu.GetItemCount(), 3);
    // kAppend with 0 adds to the end of the top level, making the new popup index 3.
    menu.InsertText(IMenu::kAppend, 1300, "&Help", 0);  // appends at the top level
    EXPECT_EQ(menu.GetItemCount(), 4);
    EXPECT_STREQ(menu.GetText(3, 0).Text(), "&Help");
    menu.InsertText(777, 1301, "nowhere", 1);  // no item 777: nothing happens
    // An unknown id reads back as an empty text.
    EXPECT_STREQ(menu.GetText(1301, 1).Text(), "");

    auto popup = std::make_shared<framework::Menu>();
    popup->Append(framework::MenuItem::Command(1400, "inner"));
    // sub wraps a hand-built menu; once inserted, its items are reachable by id through menu.
    DMenu sub(popup);
    menu.InsertSubmenu(1, &sub, "&Extra", 0);
    EXPECT_STREQ(menu.GetText(1, 0).Text(), "&Extra");
    EXPECT_STREQ(menu.GetText(1400, 1).Text(), "inner");
}

TEST(MenuOperations, TextsChecksAndTheMendedAnswers)
{
    DMenu menu(HostResource::kMainMenu);
    EXPECT_STREQ(menu.GetText(4242, 1).Text(), "");
    EXPECT_EQ(menu.IsChecked(4242, 1), 0);  // a missing item is not checked

    // Check, grey and text are independent: changing the text keeps the check and the grey.
    menu.Check(1155, 1, 1);
    menu.Model()->SetGrayed({1155, true}, true);
    menu.SetText(1155, "&Pause", 1);
    const framework::MenuItem* item = menu.Model()->Find({1155, true});
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text, "&Pause");
    EXPECT_TRUE(item->checked);
    EXPECT_TRUE(item->grayed);
    EXPECT_EQ(menu.IsChecked(1155, 1), 1);
    menu.Check(1155, 0, 1);
    EXPECT_EQ(menu.IsChecked(1155, 1), 0);

    // By position the item keeps its id as well.
    menu.SetText(0, "&Files", 0);
    EXPECT_STREQ(menu.GetText(0, 0).Text(), "&Files");
    EXPECT_STREQ(menu.GetText(1001, 1).Text(), "&Open Session...");

    menu.SetText(1001, std::string(150, 'x').c_str(), 1);
    // 150 characters are set and 99 kept.
    EXPECT_EQ(menu.GetText(1001, 1).Length(), 99);

    menu.SetDefaultItem(1002, 1);
    EXPECT_TRUE(menu.Model()->Find({1002, true})->isDefault);
}

}  // namespace
