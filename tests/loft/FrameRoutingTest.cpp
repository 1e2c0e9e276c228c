/*
 * Checks how a frame window passes commands, menu updates, close requests and keys between the
 * application and the view it holds. Rig binds some ids on a TestApp and some on a Controller
 * view, and owns one window built on the controller and one bare window. Rig::Run sends one
 * command and returns the last handler's log entry, which carries UpdateDepth at the time of the
 * call. The cases show which side each id goes to, and whether the handler runs inside an update
 * bracket.
 */
#include "Application.h"
#include "CommandIds.h"
#include "DWnd.h"
#include "LoftRig.h"
#include "UpdateBracket.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Who ran a command, and inside how many update brackets.
struct Log {
    std::vector<std::string> runs;
};

class App : public TestApp {
public:
    // The logged depth shows whether the command ran inside an update bracket.
    void Run() { log.runs.push_back("app " + std::to_string(UpdateDepth())); }
    int Never() { return 0; }
    Log log;
};

class Controller : public TTView {
public:
    explicit Controller(Log& log) : TTView(nullptr, 0), log_(log) { }
    void Run() { log_.runs.push_back("controller " + std::to_string(UpdateDepth())); }
    int Checked() { return 1; }

private:
    Log& log_;
};

struct Rig {
    App app;
    // Made on the heap and ended by Destroy in ~Rig.
    Controller* controller = new Controller(app.log);
    DWnd window {controller, 0};
    DWnd bare {nullptr, 0};
    Rig()
    {
        // 1600, 4000 and 8000 are bound here as well as on the controller, so the cases can show
        // which side wins.
        for (int id : {1000, 5001, CommandId::kExit, 1600, 4000, 8000}) {
            app.AddCmd(id, &App::Run);
        }
        // Never answers 0 as the enable query of these two ids.
        app.AddCmd(1050, &App::Run, &App::Never);
        app.AddCmd(8001, &App::Run, &App::Never);
        for (int id : {1500, 1600, 4000, 8000}) {
            controller->AddCmd(id, &Controller::Run, nullptr, &Controller::Checked);
        }
    }
    ~Rig() { controller->Destroy(); }
    std::string Run(DWnd& w, int id)
    {
        app.log.runs.clear();
        w.OnCommand(id);
        // An empty log means no handler ran.
        return app.log.runs.empty() ? "" : app.log.runs.back();
    }
};

TEST(FrameRouting, CommandsGoWhereTheirRangeSays)
{
    Rig rig;
    struct Case {
        int id;
        bool onBare;
        const char* runs;
    };
    // Ids in the controller's range run at depth 1, inside one update bracket; the application's
    // run at depth 0.
    const Case cases[] = {
        {1000, false, "app 0"},  // the application's range, outside the bracket
        {5001, false, "app 0"},
        {CommandId::kExit, false, "app 0"},
        {1500, false, "controller 1"},
        {1600, false, "controller 1"},  // the controller's range, though the app binds it too
        {8000, false, "controller 1"},
        {1500, true, ""},  // no controller: not dispatched
        {4000, false, ""},  // no key pressed yet: no key-down view
        {7777, false, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rig.Run(c.onBare ? rig.bare : rig.window, c.id), c.runs) << c.id;
    }
    // A key press on window makes its controller the key-down view, so afterwards 4000 reaches it
    // even from the bare window.
    rig.window.OnKey(framework::translate(true, 52, 'z', 0, false));
    EXPECT_EQ(rig.Run(rig.bare, 4000), "controller 1");
}

TEST(FrameRouting, ExitAndCloseAskTheApplicationFirst)
{
    Rig rig;
    // With 0 the application refuses to quit: Exit runs no handler and OnClose requests no quit.
    rig.app.mayQuit = 0;
    EXPECT_EQ(rig.Run(rig.window, CommandId::kExit), "");
    rig.window.OnClose();
    EXPECT_FALSE(framework::QuitRequested());
    rig.app.mayQuit = 1;
    rig.window.OnClose();
    EXPECT_TRUE(framework::QuitRequested());
    // Once a quit is requested, Run returns 0.
    EXPECT_EQ(framework::Run(), 0);
}

TEST(FrameRouting, PopupItemsAreGreyedAndCheckedFromTheViews)
{
    Rig rig;
    framework::Menu popup;
    for (int id : {1000, 1050, 8001, 4242, 1500}) {
        popup.Append(framework::MenuItem::Command(id, "item"));
    }
    popup.SetGrayed({4242, true}, true);  // unknown to everyone: stays as it is
    popup.SetGrayed({1000, true}, true);
    // Each item asks the views: grey comes from the enable answer, the check mark from the check
    // answer.
    rig.window.OnInitMenuPopup(popup);
    struct Case {
        int id;
        bool grayed, checked;
    };
    // 1000 loses the grey set earlier; 1050 is grey because Never answers 0; 8001 stays enabled
    // despite Never; 4242, bound nowhere, keeps its grey; 1500 is checked by Controller::Checked.
    const Case cases[] = {
        {1000, false, false}, {1050, true, false}, {8001, false, false}, {4242, true, false}, {1500, false, true}};
    for (const Case& c : cases) {
        const framework::MenuItem* item = popup.Find({c.id, true});
        EXPECT_EQ(item->grayed, c.grayed) << c.id;
        EXPECT_EQ(item->checked, c.checked) << c.id;
    }
}

TEST(FrameRouting, KeysReachTheApplication)
{
    Rig rig;
    using framework::translate;
    rig.window.OnKey(translate(true, 52, 'z', 0, false));
    rig.window.OnKey(translate(true, 52, 'z', 0, true));
    rig.window.OnKey(translate(false, 52, 'z', 0, false));
    rig.window.OnKey(translate(true, 111, 0xff52 /* Up */, 0, false));
    rig.window.OnKey(translate(true, 111, 0xff52, 0, true));
    // The held z press adds nothing and the release arrives with down 0; Up gives a key and a
    // special on its press, and its held repeat only a second special.
    EXPECT_EQ(rig.app.keys, (std::vector<TestApp::Key> {{0, 44, 1}, {0, 44, 0}, {0, 103, 1}}));
    EXPECT_EQ(rig.app.specials, (std::vector<TestApp::Key> {{0, 0, 1}, {0, 0, 1}}));
    // Focus loss is passed straight to the application.
    rig.window.OnFocusLost();
    EXPECT_EQ(rig.app.focusLost, 1);
}

}  // namespace
