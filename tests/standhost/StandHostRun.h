#pragma once

#include "CommandIds.h"
#include "Registry.h"
#include "TemporaryFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// The script step that picks Exit from the menu.
inline const std::string kExitStep = std::to_string(CommandId::kExit);

inline Lines ReadLines(const fs::path& path)
{
    Lines lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The whole file as bytes; empty when it cannot be read.
inline std::string Bytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline bool Contains(const Lines& lines, const std::string& text)
{
    for (const std::string& line : lines)
        if (line.find(text) != std::string::npos)
            return true;
    return false;
}

// The driver's part for one message box (RunDriven): waits until a box is
// up, notes its window in boxes.txt, presses key once it has the keyboard
// and waits until it has gone.
inline std::string AnswerBox(const std::string& key)
{
    return "timeout 20 xdotool search --sync --onlyvisible --name '^Orvex Q9$' >>boxes.txt; '" + std::string(Q9_XWAIT) +
        "' focus 'Orvex Q9'; xdotool key " + key +
        "; for i in $(seq 50); do xdotool search --onlyvisible --name '^Orvex Q9$' | "
        "grep -qx \"$(tail -1 boxes.txt)\" || break; sleep 0.1; done";
}

// Polls done ten times a second until it holds; answers whether it did.
inline bool WaitFor(const std::function<bool()>& done, int seconds)
{
    for (int waited = 0; waited < seconds * 10; ++waited) {
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return done();
}

// The program copied alone into a folder of its own, with the library the
// test gives it as "Q9.001", run the way a user starts it: in the
// foreground until it ends, or in the background while the test listens.
class StandHost : public ::testing::Test {
protected:
    void Install(const char* library)
    {
        fs::copy_file(Q9_STANDHOST, folder() / "standhost");
        if (library)
            fs::copy_file(library, folder() / "Q9.001");
    }

    // The organ itself as "Q9.001", with its tonewheel sets and its default
    // bank beside it, as the install lays them out.
    void InstallOrgan()
    {
        leavesCachesBehind = true;
        fs::copy_file(Q9_PLUGIN_LIBRARY, folder() / "Q9.001", fs::copy_options::overwrite_existing);
        fs::create_directory_symlink(Q9_ORGAN_SETS, folder() / "Q9 TonewheelSets");
        fs::create_directory_symlink(Q9_ORGAN_PRESETS, folder() / "Q9 Presets");
    }

    // Runs the program with the trace plug-in's behaviour words and, when
    // closer is set, closes its window from outside; answers its status.
    int Run(const std::string& setup, const std::string& script = "", bool closer = false)
    {
        std::string command = Launch(setup, script);
        if (closer)
            command += " ./standhost >stdout.txt 2>stderr.txt & pid=$!; '" + std::string(Q9_CLOSE_WINDOW) +
                "' Q9 || kill $pid; wait $pid; echo $? >status.txt";
        else
            command += " ./standhost >stdout.txt 2>stderr.txt; echo $? >status.txt";
        EXPECT_EQ(std::system(command.c_str()), 0);
        return Status();
    }

    // Starts the program and returns at once; Close ends it.
    void Start(const std::string& setup)
    {
        const std::string command =
            Launch(setup, "") + " ./standhost 2>stderr.txt & echo $! >pid.txt; wait $!; echo $? >status.txt) &";
        ASSERT_EQ(std::system(("(" + command).c_str()), 0);
    }

    // Closes the started program's window as its close box does; answers
    // its status, or -1 (after killing it) when it did not end in time.
    int Close()
    {
        EXPECT_EQ(std::system(("'" + std::string(Q9_CLOSE_WINDOW) + "' Q9").c_str()), 0);
        return Ended();
    }

    // Waits for the started program to end; answers its status, or -1
    // (after killing it) when it did not end in time.
    int Ended()
    {
        for (int waited = 0; waited < 300 && ReadLines(folder() / "status.txt").empty(); ++waited)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (ReadLines(folder() / "status.txt").empty()) {
            const Lines pid = ReadLines(folder() / "pid.txt");
            if (!pid.empty())
                std::system(("kill -9 " + pid[0]).c_str());
            return -1;
        }
        return Status();
    }

    // Runs the program and, once its window is on the screen and has the
    // keyboard, the shell commands of driver against it (xdotool, "$xwait
    // WHAT" for what the screen must show before the next key, and pick KEY
    // for an item of the File menu); the driver must end it. With a script
    // the driver starts at once: what the script opens may hold the
    // keyboard, or the window.
    int RunDriven(const std::string& driver, const std::string& setup = "", const std::string& script = "")
    {
        const std::string xwait = std::string("xwait='") + Q9_XWAIT + "'; ";
        const std::string waitForWindow =
            "timeout 20 xdotool search --sync --onlyvisible --name '^Q9$' >window.txt && \"$xwait\" focus Q9; ";
        // pick KEY: the File menu by Alt+F, then its item by KEY once it is up.
        const std::string pick = "pick() { xdotool key alt+f && \"$xwait\" popup && xdotool key $1; }; ";
        const std::string command = Launch(setup, script) + " ./standhost >stdout.txt 2>stderr.txt & pid=$!; " + xwait +
            pick + (script.empty() ? waitForWindow : "") + "{ " + driver +
            "; }; for i in $(seq 100); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done; "
            "kill $pid 2>/dev/null; wait $pid; echo $? >status.txt";
        EXPECT_EQ(std::system(command.c_str()), 0);
        return Status();
    }

    Lines Messages() { return ReadLines(folder() / "stderr.txt"); }
    Lines Output() { return ReadLines(folder() / "stdout.txt"); }

    // The dispatcher calls with this opcode, as "index value opt".
    Lines Calls(int opcode)
    {
        Lines calls;
        for (const std::string& line : ReadLines(folder() / "trace.log")) {
            std::istringstream words(line);
            int code = 0;
            std::string rest;
            words >> code;
            std::getline(words >> std::ws, rest);
            if (code == opcode)
                calls.push_back(rest);
        }
        return calls;
    }

    // The dispatcher calls the plug-in saw: the opcode, with the value for
    // effMainsChanged and the rate for effSetSampleRate; "process" where the
    // first block of audio was asked for.
    Lines Trace()
    {
        Lines calls;
        for (const std::string& line : ReadLines(folder() / "trace.log")) {
            if (line == "process") {
                calls.push_back(line);
                continue;
            }
            std::istringstream words(line);
            int opcode = 0, index = 0;
            long value = 0;
            double opt = 0.0;
            words >> opcode >> index >> value >> opt;
            calls.push_back(opcode == 12 ? "12 " + std::to_string(value)
                    : opcode == 10       ? "10 " + std::to_string(int(opt))
                                         : std::to_string(opcode));
        }
        return calls;
    }

    // The program's settings, as the user's settings folder holds them.
    void UseSettings()
    {
        setenv("Q9_CONFIG_DIR", (folder() / "cfg").c_str(), 1);
        OpenAppRegistryKey("Q9");
    }
    void Seed(const char* name, const char* value)
    {
        UseSettings();
        WriteRegistryString(name, value);
    }
    std::string Stored(const char* name)
    {
        UseSettings();
        return ReadRegistryString(name, "(none)").Text();
    }

    int StoredInt(const char* name)
    {
        UseSettings();
        return ReadRegistryInt(name, -1);
    }

    const fs::path& folder() const { return temporary.path(); }

    // More of the program's environment, as "NAME='value' ..."; it has the
    // last word over the settings above.
    std::string environment;
    // The plug-in draws with toolkits of its own that keep caches until the
    // process ends; the program unloads it first, so the leak checker of
    // the sanitizer build can neither name nor be told to pass over them.
    bool leavesCachesBehind = false;
    TemporaryFolder temporary {"q9-standhost"};

    // The shell's start of a run in the folder, with the program's
    // environment, before the command itself.
    std::string Launch(const std::string& setup, const std::string& script)
    {
        const fs::path dir = folder();
        // The machine's sound devices and sound servers stay out of the run:
        // ALSA reads only the folder's asoundrc (none: no devices) and the
        // default JACK server is one that never runs.
        std::ofstream(dir / ".asoundrc", std::ios::app).flush();
        std::string command = "cd '" + dir.string() + "' || exit 1; rm -f status.txt; HOME='" + dir.string() +
            "' ALSA_CONFIG_PATH='" + (dir / ".asoundrc").string() + "' JACK_DEFAULT_SERVER=q9-none-" +
            std::to_string(getpid()) + " Q9_CONFIG_DIR='" + (dir / "cfg").string() +
            "' Q9_MSGBOX=stderr Q9_TRACE_LOG=trace.log Q9_TRACE_SETUP='" + setup + "' LSAN_OPTIONS=suppressions='" +
            Q9_LEAK_SUPPRESSIONS + ":print_suppressions=0" + (leavesCachesBehind ? ":detect_leaks=0" : "") + "' " +
            environment;
        if (!script.empty())
            command += " Q9_FRAME_SCRIPT='" + script + "'";
        return command;
    }

private:
    int Status()
    {
        Lines status = ReadLines(folder() / "status.txt");
        return status.empty() ? -1 : std::stoi(status[0]);
    }
};
