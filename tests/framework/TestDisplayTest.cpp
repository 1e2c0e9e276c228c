// The virtual display that each window test runs on: a program that a test
// starts connects at any moment, while xdotool and the test itself come and
// go, and must always get in.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

namespace {

// Connects and leaves this many times; answers how many connections failed.
int ComeAndGo(int times)
{
    int failed = 0;
    for (int i = 0; i < times; ++i) {
        if (Display* display = XOpenDisplay(nullptr)) {
            XCloseDisplay(display);
        } else {
            ++failed;
        }
    }
    return failed;
}

// A server that resets whenever its last client leaves refuses whoever
// connects meanwhile: the test's programs then died with "cannot open the X
// display".
TEST(TestDisplay, TakesEveryClientWhileOthersComeAndGo)
{
    std::vector<pid_t> others;
    for (int i = 0; i < 3; ++i) {
        pid_t pid = fork();
        if (pid == 0) {
            _exit(ComeAndGo(300) == 0 ? 0 : 1);
        }
        others.push_back(pid);
    }
    EXPECT_EQ(ComeAndGo(300), 0);
    for (pid_t pid : others) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a client was refused";
    }
}

}  // namespace
