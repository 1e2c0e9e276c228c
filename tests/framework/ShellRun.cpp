/*
 * Starts the shell program as a child process with a temporary config folder of its own, and lets
 * a test watch and drive it. The constructor writes the settings file and forks. The child sends
 * its standard output to out.txt, which WaitFor, FrameId and Output read back. Frame then waits
 * for the window to take the keyboard, and Close and TakeFocusAway talk to the X server
 * themselves. Wait reaps the child and sets pid_ to -1, so the destructor kills only a child that
 * is still running.
 */
#include "ShellRun.h"

#include <X11/Xlib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

// The whole file is read again on each call, so the polling loops always see everything the child
// has flushed so far.
std::string Read(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Sleeps 20 ms before checking the deadline, so each polling loop looks at its condition about
// every 20 ms.
bool Before(std::chrono::steady_clock::time_point end)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return std::chrono::steady_clock::now() < end;
}

// Deadlines are cut to whole milliseconds: 10 seconds becomes now plus 10000 ms.
std::chrono::steady_clock::time_point After(double seconds)
{
    return std::chrono::steady_clock::now() + std::chrono::milliseconds(static_cast<int>(seconds * 1000));
}

}  // namespace

ShellRun::ShellRun(const std::string& settings, const std::string& script)
{
    // The settings file is written before the fork, so it is in place when the child starts.
    std::filesystem::create_directories(folder_ + "/Orvex/Q9");
    std::ofstream(folder_ + "/Orvex/Q9/settings") << "Q9 settings 1\n" << settings;
    // A fork that fails leaves pid_ at -1, so the destructor and Wait have no child to deal with.
    pid_ = fork();
    if (pid_ == 0) {
        setenv("Q9_CONFIG_DIR", folder_.c_str(), 1);
        // An empty script also clears a value the test process may have inherited.
        if (script.empty()) {
            unsetenv("Q9_FRAME_SCRIPT");
        } else {
            setenv("Q9_FRAME_SCRIPT", script.c_str(), 1);
        }
        freopen((folder_ + "/out.txt").c_str(), "w", stdout);
        execl(LOFTSHELL, LOFTSHELL, nullptr);
        // This is reached only when execl fails; Wait then answers 127.
        _exit(127);
    }
}

ShellRun::~ShellRun()
{
    // After Wait has reaped the child, pid_ is -1, so the child is never killed or waited for
    // twice.
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
}

bool ShellRun::WaitFor(const std::string& text, double seconds)
{
    auto end = After(seconds);
    while (Output().find(text) == std::string::npos) {
        if (!Before(end)) {
            return false;
        }
    }
    return true;
}

int ShellRun::Wait(double seconds)
{
    auto end = After(seconds);
    int status = 0;
    // While the child runs, WNOHANG makes waitpid answer 0. On a timeout pid_ is kept, so the
    // destructor still kills the child. A child ended by a signal gives -2.
    while (waitpid(pid_, &status, WNOHANG) == 0) {
        if (!Before(end)) {
            return -1;
        }
    }
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
}

std::string ShellRun::Output() const
{
    return Read(folder_ + "/out.txt");
}

std::string ShellRun::Settings() const
{
    return Read(folder_ + "/Orvex/Q9/settings");
}

unsigned long ShellRun::Frame()
{
    const unsigned long frame = FrameId();
    return frame && XWait("focus Q9") ? frame : 0;
}

unsigned long ShellRun::FrameId()
{
    if (!WaitFor("frame ")) {
        return 0;
    }
    std::string out = Output();
    // Parses the digits after the first "frame ": the output "frame 12\n" gives 12.
    return std::stoul(out.substr(out.find("frame ") + 6));
}

void ShellRun::Xdotool(const std::string& arguments)
{
    std::system(("xdotool " + arguments).c_str());
}

bool ShellRun::XWait(const std::string& what)
{
    return std::system((std::string(XWAIT) + " " + what).c_str()) == 0;
}

void ShellRun::Close()
{
    Display* display = XOpenDisplay(nullptr);
    XEvent event {};
    event.xclient.type = ClientMessage;
    // FrameId can block for up to 10 seconds while it waits for the frame line.
    event.xclient.window = FrameId();
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    XSendEvent(display, event.xclient.window, False, NoEventMask, &event);
    XCloseDisplay(display);
}

void ShellRun::TakeFocusAway()
{
    Display* display = XOpenDisplay(nullptr);
    // Moving the focus to PointerRoot takes it from the frame, so the program prints its focus
    // loss.
    XSetInputFocus(display, PointerRoot, RevertToPointerRoot, CurrentTime);
    XCloseDisplay(display);
}
