// The message box that the plug-in shows on a display, answered by a user
// (xdotool on the CI's virtual display).
#include "ChooserProgram.h"
#include "FileDialog.h"
#include "MessageSink.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <string>

namespace {

bool haveXdotool()
{
    return std::system("command -v xdotool >/dev/null 2>&1") == 0;
}

// Waits for the box titled caption to have the keyboard (it takes it itself
// once it is on the screen), then presses key in it.
bool pressIn(const std::string& caption, const std::string& key)
{
    const std::string press =
        "'" + std::string(Q9_XWAIT) + "' focus '" + caption + "' && xdotool key --clearmodifiers " + key;
    return std::system(press.c_str()) == 0;
}

// What the shell command prints.
std::string Printed(const std::string& command)
{
    std::string printed;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        for (int c; (c = std::fgetc(pipe)) != EOF;)
            printed += static_cast<char>(c);
        pclose(pipe);
    }
    return printed;
}

// The window of the box titled caption, once it has the keyboard.
std::string BoxWindow(const std::string& caption)
{
    return "$('" + std::string(Q9_XWAIT) + "' focus '" + caption + "' && xdotool getwindowfocus)";
}

}  // namespace

TEST(MessageBox, AUserAnswersTheDialogOnTheDisplay)
{
    if (!std::getenv("DISPLAY") || !haveXdotool())
        GTEST_SKIP() << "needs a display and xdotool (the CI runs this under xvfb-run)";
    // The box's program is looked for beside the binary only; the test's
    // is elsewhere.
    setenv("Q9_FILEDIALOG_PROGRAM", Q9_CHOOSER, 1);
    struct Case {
        int kind;
        const char* key;
        int answer;
    };
    const Case cases[] = {{msgbox::kYesNo, "Return", msgbox::kAnswerYes}, {msgbox::kYesNo, "Escape", msgbox::kAnswerNo},
        {msgbox::kOkCancel, "Escape", msgbox::kAnswerCancel}, {6, "Return", msgbox::kAnswerOk}};
    int n = 0;
    for (const Case& c : cases) {
        const std::string caption = "Orvex Q9 test " + std::to_string(++n);
        auto shown = std::async(std::launch::async,
            [&] { return ChooserProgram::ShowMessage("Replace the program?", caption.c_str(), c.kind, 0); });
        EXPECT_TRUE(pressIn(caption, c.key)) << caption;
        ASSERT_EQ(shown.wait_for(std::chrono::seconds(20)), std::future_status::ready) << caption;
        EXPECT_EQ(shown.get(), c.answer) << caption;
    }
}

// The box is one of the asking program's windows to the desktop: it carries
// that program's class, as the program's own windows do.
TEST(MessageBox, TheBoxCarriesTheClassOfTheProgramThatAsks)
{
    if (!std::getenv("DISPLAY") || !haveXdotool())
        GTEST_SKIP() << "needs a display and xdotool (the CI runs this under xvfb-run)";
    setenv("Q9_FILEDIALOG_PROGRAM", Q9_CHOOSER, 1);
    const std::string caption = "Orvex Q9 class";
    auto shown = std::async(std::launch::async,
        [&] { return ChooserProgram::ShowMessage("Which class?", caption.c_str(), msgbox::kPlain, 0); });
    const std::string told = Printed("xprop -id " + BoxWindow(caption) + " WM_CLASS");
    EXPECT_TRUE(pressIn(caption, "Return"));
    ASSERT_EQ(shown.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    EXPECT_EQ(shown.get(), msgbox::kAnswerOk);
    std::string name = program_invocation_short_name;
    std::string className = name;
    className[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(className[0])));
    EXPECT_EQ(told, "WM_CLASS(STRING) = \"" + name + "\", \"" + className + "\"\n");
}

// A box the organ shows while its editor is open belongs to the editor's
// window (here another box stands for it): it stays above that window.
TEST(MessageBox, ABoxBelongsToTheWindowOfTheOpenEditor)
{
    if (!std::getenv("DISPLAY") || !haveXdotool())
        GTEST_SKIP() << "needs a display and xdotool (the CI runs this under xvfb-run)";
    setenv("Q9_FILEDIALOG_PROGRAM", Q9_CHOOSER, 1);
    auto editor = std::async(std::launch::async,
        [] { return ChooserProgram::ShowMessage("The editor's window", "Orvex Q9 editor", msgbox::kPlain, 0); });
    const std::string window = Printed("echo " + BoxWindow("Orvex Q9 editor"));
    ASSERT_FALSE(window.empty());
    SetMessageOwner(std::stoul(window));
    auto shown = std::async(std::launch::async,
        [] { return ChooserProgram::ShowMessage("Whose box?", "Orvex Q9 owned", msgbox::kPlain, 0); });
    const std::string owner = Printed("w=" + BoxWindow("Orvex Q9 owned") +
        "; for i in $(seq 50); do xprop -id $w WM_TRANSIENT_FOR | grep -q 'window id' && break; sleep 0.1; done; "
        "xprop -id $w WM_TRANSIENT_FOR");
    SetMessageOwner(0);
    EXPECT_TRUE(pressIn("Orvex Q9 owned", "Return"));
    ASSERT_EQ(shown.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    EXPECT_TRUE(pressIn("Orvex Q9 editor", "Return"));
    ASSERT_EQ(editor.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    char id[32];
    std::snprintf(id, sizeof id, "0x%lx", std::stoul(window));
    EXPECT_EQ(owner, "WM_TRANSIENT_FOR(WINDOW): window id # " + std::string(id) + "\n");
}

TEST(MessageBox, WithoutADisplayTheSinkFallsBackToStandardError)
{
    const char* display = std::getenv("DISPLAY");
    const std::string kept = display ? display : "";
    unsetenv("DISPLAY");
    EXPECT_EQ(ChooserProgram::ShowMessage("text", "Orvex Q9", msgbox::kYesNo, 0), -1);
    if (!kept.empty())
        setenv("DISPLAY", kept.c_str(), 1);
}
