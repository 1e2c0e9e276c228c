// The test framework first: the X headers define names such as None.
#include <gtest/gtest.h>

#include "FrameWindow.h"
#include "XTestDisplay.h"

#include <FL/Fl.H>
#include <FL/Fl_Menu_Bar.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Bar {
    std::unique_ptr<framework::FrameWindow> frame = framework::FrameWindow::Create("Q9");
    std::shared_ptr<framework::Menu> model = std::make_shared<framework::Menu>();
    std::shared_ptr<framework::Menu> file = std::make_shared<framework::Menu>();
    std::vector<int> picked;
    int opened = 0;

    Bar()
    {
        file->Append(framework::MenuItem::Command(1, "&One @home/x"));
        file->Append(framework::MenuItem::Separator());
        file->Append(framework::MenuItem::Command(2, "&Two"));
        file->SetChecked({1, true}, true);
        file->SetDefault({2, true});
        model->Append(framework::MenuItem::Popup("&File", file));
        frame->MoveTo(100, 100);
        frame->SetClientSize(400, 300);
        frame->SetMenu(model);
        frame->SetCommandHandler([this](int id) { picked.push_back(id); });
        // The owner greys from its state when a popup is about to open.
        frame->SetMenuOpenHook([this](framework::Menu& popup) {
            ++opened;
            popup.SetGrayed({2, true}, true);
        });
        frame->Show();
    }
    // The toolkit's item of a command, as the bar shows it.
    const Fl_Menu_Item* Item(int id)
    {
        auto* bar = static_cast<Fl_Menu_Bar*>(Fl::first_window()->child(0));
        for (int i = 0; i < bar->size(); ++i) {
            const Fl_Menu_Item& item = bar->menu()[i];
            if (item.text && !item.submenu() && item.user_data() == reinterpret_cast<void*>(std::intptr_t(id))) {
                return &item;
            }
        }
        return nullptr;
    }
};

// Alt+F typed from outside once the frame has the keyboard, while this loop
// runs (the popup runs a loop of its own), then keys typed into the popup
// once it is up; Escape closes it should they not.
void TypeIntoTheFileMenu(const std::string& keys)
{
    const std::string wait = XWAIT;
    const std::string type = keys.empty() ? "" : " && xdotool key " + keys;
    ASSERT_EQ(std::system(("(" + wait + " focus Q9 && xdotool key alt+f && " + wait + " popup" + type + "; " + wait +
                  " nopopup || xdotool key Escape) >/dev/null 2>&1 &")
                              .c_str()),
        0);
}

TEST(MenuBar, TheFrameGrowsByTheBarAndTheClientKeepsItsSize)
{
    Bar bar;
    ASSERT_TRUE(xtest::PumpUntil([&] { return xtest::Viewable(bar.frame->ClientWindow()); }));
    auto client = xtest::GeometryOf(bar.frame->ClientWindow());
    auto outer = xtest::GeometryOf(bar.frame->FrameXid());
    EXPECT_EQ(client.width, 400);
    EXPECT_EQ(client.height, 300);
    EXPECT_EQ(outer.height, 300 + bar.frame->MenuHeight());
    EXPECT_EQ(client.y, outer.y + bar.frame->MenuHeight());
    EXPECT_GT(bar.frame->MenuHeight(), 0);
}

// The rightmost column of the bar with text in it: near-black pixels, away
// from the bar's own edges.
int LastInkColumn(Window frame, int width, int height)
{
    XImage* image = XGetImage(fl_display, frame, 0, 0, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
    if (!image) {
        return -1;
    }
    int last = -1;
    for (int x = 3; x < width - 3; ++x) {
        for (int y = 3; y < height - 3; ++y) {
            const unsigned long pixel = XGetPixel(image, x, y);
            if ((pixel & 0xFF) < 0x40 && ((pixel >> 8) & 0xFF) < 0x40 && ((pixel >> 16) & 0xFF) < 0x40) {
                last = x;
            }
        }
    }
    XDestroyImage(image);
    return last;
}

// An editor narrower than the menu: the frame is as wide as the bar, whose
// last title is drawn whole with background after it; the client area
// keeps its size.
TEST(MenuBar, ANarrowEditorLeavesEveryTitleWhole)
{
    auto frame = framework::FrameWindow::Create("Q9");
    auto model = std::make_shared<framework::Menu>();
    for (const char* title : {"&File", "&System", "&Demo Song"}) {
        model->Append(framework::MenuItem::Popup(title, std::make_shared<framework::Menu>()));
    }
    frame->MoveTo(100, 100);
    frame->SetClientSize(200, 100);
    frame->SetMenu(model);
    frame->Show();
    ASSERT_TRUE(xtest::PumpUntil([&] { return xtest::Viewable(frame->ClientWindow()); }));
    const auto outer = xtest::GeometryOf(frame->FrameXid());
    EXPECT_EQ(xtest::GeometryOf(frame->ClientWindow()).width, 200);
    EXPECT_GT(outer.width, 200);
    int last = -1;
    EXPECT_TRUE(xtest::PumpUntil([&] {
        last = LastInkColumn(frame->FrameXid(), outer.width, frame->MenuHeight());
        return last > 150;
    })) << "the last title is drawn";
    EXPECT_LT(last, outer.width - 8) << "the last title ends before the frame does";
}

TEST(MenuBar, APickReachesTheOwnerAndTheModelAloneSaysWhatIsChecked)
{
    Bar bar;
    ASSERT_TRUE(xtest::PumpUntil([&] { return xtest::Viewable(bar.frame->FrameXid()); }));
    TypeIntoTheFileMenu("o");
    ASSERT_TRUE(xtest::PumpUntil([&] { return !bar.picked.empty(); }));
    EXPECT_EQ(bar.picked, std::vector<int> {1});
    EXPECT_GE(bar.opened, 1);
    // The toolkit cleared the check of the picked item; the model still has it.
    const Fl_Menu_Item* one = bar.Item(1);
    ASSERT_NE(one, nullptr);
    EXPECT_TRUE(one->value());
    EXPECT_STREQ(one->label(), "&One @@home/x");  // no symbol, no path
    const Fl_Menu_Item* two = bar.Item(2);
    ASSERT_NE(two, nullptr);
    EXPECT_FALSE(two->active());
    EXPECT_EQ(two->labelfont(), FL_BOLD);
    EXPECT_TRUE(one->flags & FL_MENU_DIVIDER);
}

// A plug-in's editor, on its own connection to the display, takes every key
// typed into it; Alt and a mnemonic still open the menu, as they do from any
// child window.
TEST(MenuBar, AltMnemonicsReachTheBarFromAnEditorThatTakesKeys)
{
    Bar bar;
    Display* plugIn = XOpenDisplay(nullptr);
    ASSERT_NE(plugIn, nullptr);
    Window editor = XCreateSimpleWindow(plugIn, bar.frame->ClientWindow(), 0, 0, 400, 300, 0, 0, 0);
    XSelectInput(plugIn, editor, KeyPressMask | KeyReleaseMask);
    XMapWindow(plugIn, editor);
    XSync(plugIn, False);
    ASSERT_TRUE(xtest::PumpUntil([&] { return xtest::Viewable(editor); }));
    XSetInputFocus(plugIn, editor, RevertToParent, CurrentTime);
    XSync(plugIn, False);
    TypeIntoTheFileMenu("o");
    EXPECT_TRUE(xtest::PumpUntil([&] { return bar.opened > 0 && !bar.picked.empty(); }));
    EXPECT_EQ(bar.picked, std::vector<int> {1});
    XCloseDisplay(plugIn);
}

TEST(MenuBar, ChangesWhileAPopupIsOpenShowAfterItCloses)
{
    Bar bar;
    ASSERT_TRUE(xtest::PumpUntil([&] { return xtest::Viewable(bar.frame->FrameXid()); }));
    // A timer changes the menu while the popup is open, as the host's tick
    // does; the open popup must not lose the items it shows. Once it has,
    // Escape closes the popup.
    int changes = 0;
    framework::MenuItem extra = framework::MenuItem::Command(3, "&Three");
    bar.frame->SetMenuOpenHook([&](framework::Menu&) {
        Fl::add_timeout(
            0.1, [](void* data) { (*static_cast<std::function<void()>*>(data))(); }, new std::function<void()>([&] {
                bar.file->SetChecked({2, true}, true);
                bar.file->Append(extra);
                ++changes;
                EXPECT_EQ(std::system("xdotool key Escape >/dev/null 2>&1 &"), 0);
            }));
    });
    TypeIntoTheFileMenu("");
    ASSERT_TRUE(xtest::PumpUntil([&] { return changes == 1 && bar.Item(3); }));
    EXPECT_TRUE(bar.Item(2)->value());
}

}  // namespace
