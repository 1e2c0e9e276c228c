#include "CommandIds.h"
#include "ShellRun.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

const std::string kExit = std::to_string(CommandId::kExit);
const char* kRecentFiles = "s File1\t/home/u/sessions/Blues Night.q9s\ns File2\t/home/u/Rock&Roll.q9s\n";

bool Has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

TEST(Shell, TheTestScriptDumpsTheMenuAndRunsCommands)
{
    ShellRun shell(kRecentFiles, "menu 1155 1200 menu " + kExit);
    ASSERT_EQ(shell.Wait(), 0);
    std::string out = shell.Output();
    const std::string first = "popup \"&File\"\n"
                              "  1001 \"&Open Session...\"\n"
                              "  1002 \"&Save Session\"\n"
                              "  1003 \"Sav&e Session As...\"\n"
                              "  separator 0\n"
                              "  1021 \"...Blues Night.q9s\"\n"
                              "  1022 \"...Rock&&Roll.q9s\"\n"
                              "  separator 1020\n"
                              "  " +
        kExit +
        " \"E&xit\"\n"
        "popup \"&System\"\n"
        "  1200 \"Stop &Audio\"\n"
        "  separator 0\n"
        "  popup \"Audio &Port\"\n"
        "    1212 \"&Soundcard\"\n"
        "    1214 \"&ASIO\"\n"
        "  1203 \"Audio &Settings...\"\n"
        "  1204 \"Audio &Routing...\"\n"
        "  1205 \"&MIDI Settings...\"\n"
        "popup \"&Demo Song\"\n"
        "  1010 \"&Open MIDI-File...\"\n"
        "  separator 0\n"
        "  1155 \"&Play\"\n"
        "  1156 \"&Loop\"\n"
        "end\n";
    EXPECT_TRUE(Has(out, first)) << out;
    // After Play and Stop Audio: Play checked, Save Session greyed, the text
    // changed and the item kept its place and id.
    EXPECT_TRUE(Has(out, "  1002 \"&Save Session\" grey\n")) << out;
    EXPECT_TRUE(Has(out, "  1200 \"Run &Audio\"\n")) << out;
    EXPECT_TRUE(Has(out, "  1155 \"&Play\" checked\n")) << out;
    EXPECT_TRUE(Has(out, "command " + kExit)) << out;
    // The recent files are written back as they were read.
    EXPECT_TRUE(Has(shell.Settings(), "File2\t/home/u/Rock&Roll.q9s")) << shell.Settings();
}

// As a user does it: Alt and a mnemonic open a popup, a mnemonic picks an
// item; Escape closes the popup and a second Escape does not end the program;
// the close request does.
TEST(Shell, MnemonicsPickItemsEscapeClosesOnlyThePopupAndTheCloseBoxEnds)
{
    ShellRun shell(kRecentFiles, "");
    ASSERT_NE(shell.Frame(), 0u);
    // A key typed before its popup is up goes to the frame instead.
    ShellRun::Xdotool("key alt+d");
    ASSERT_TRUE(ShellRun::XWait("popup"));
    ShellRun::Xdotool("key p");
    EXPECT_TRUE(shell.WaitFor("command 1155\n"));
    ASSERT_TRUE(ShellRun::XWait("nopopup"));
    ShellRun::Xdotool("key alt+s");
    ASSERT_TRUE(ShellRun::XWait("popup"));
    ShellRun::Xdotool("key Escape");
    ASSERT_TRUE(ShellRun::XWait("nopopup"));
    ShellRun::Xdotool("key Escape");
    // Still there after the second Escape: the next menu still answers.
    ShellRun::Xdotool("key alt+f");
    ASSERT_TRUE(ShellRun::XWait("popup"));
    ShellRun::Xdotool("key o");
    EXPECT_TRUE(shell.WaitFor("command 1001\n")) << "Escape ended the program";
    shell.Close();
    EXPECT_EQ(shell.Wait(), 0);
    EXPECT_FALSE(Has(shell.Output(), "command " + kExit));
    // Open Session added a file: the list is written at exit, newest first.
    EXPECT_TRUE(Has(shell.Settings(), "File1\t/tmp/opened.q9s")) << shell.Settings();
    EXPECT_TRUE(Has(shell.Settings(), "File3\t/home/u/Rock&Roll.q9s")) << shell.Settings();
}

TEST(Shell, KeysReachTheApplicationByPositionAndFocusLossIsTold)
{
    ShellRun shell("", "");
    ASSERT_NE(shell.Frame(), 0u);
    ShellRun::Xdotool("key z");
    EXPECT_TRUE(shell.WaitFor("key 0 44 1\nkey 0 44 0\n"));
    ShellRun::Xdotool("key shift+F1");
    EXPECT_TRUE(shell.WaitFor("key 1 59 1\nspecial 1 6\n")) << shell.Output();
    ShellRun::Xdotool("key ctrl+Up");
    EXPECT_TRUE(shell.WaitFor("key 2 103 1\nspecial 2 0\n")) << shell.Output();
    ShellRun::Xdotool("key F10");
    ShellRun::Xdotool("key space");
    EXPECT_TRUE(shell.WaitFor("special 0 18\n")) << shell.Output();
    EXPECT_FALSE(Has(shell.Output(), " 68 ")) << "F10 reached the keys";
    shell.TakeFocusAway();
    EXPECT_TRUE(shell.WaitFor("focus lost\n"));
    shell.Close();
    EXPECT_EQ(shell.Wait(), 0);
}

// The host's view timer asks for 5 ms and runs on every 50-ms tick.
TEST(Shell, TheViewTimerTicksAtTwentyHertz)
{
    ShellRun shell("", "");
    ASSERT_NE(shell.Frame(), 0u);
    ASSERT_TRUE(shell.WaitFor("ticked 200\n", 30)) << shell.Output();
    shell.Close();
    ASSERT_EQ(shell.Wait(), 0);
    long ticks = 0;
    double seconds = 0;
    std::string out = shell.Output();
    ASSERT_EQ(std::sscanf(out.substr(out.find("ticks ")).c_str(), "ticks %ld seconds %lf", &ticks, &seconds), 2);
    EXPECT_NEAR(ticks / seconds, 20, 2) << out;
}

TEST(Shell, TheViewTimerKeepsTickingWhileAModalWindowRunsItsLoop)
{
    ShellRun shell("", "1203 " + kExit);
    ASSERT_EQ(shell.Wait(30), 0);
    long ticks = 0;
    double seconds = 0;
    std::string out = shell.Output();
    ASSERT_TRUE(Has(out, "modal ticks ")) << out;
    ASSERT_EQ(
        std::sscanf(out.substr(out.find("modal ticks ")).c_str(), "modal ticks %ld seconds %lf", &ticks, &seconds), 2);
    EXPECT_NEAR(ticks / seconds, 20, 2) << out;
}

}  // namespace
