#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// The gallery on the test's display, driven by keys as a user drives it.
class Gallery {
public:
    explicit Gallery(std::vector<std::string> steps)
    {
        output_ = testing::TempDir() + "gallery-" + std::to_string(getpid()) + ".txt";
        std::vector<std::string> args = {GALLERY};
        args.insert(args.end(), steps.begin(), steps.end());
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, output_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn(&pid_, GALLERY, &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Gallery()
    {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        std::remove(output_.c_str());
    }
    // Waits until a window with this title, other than the one given, is on
    // the screen and has the keyboard (keys typed before would go nowhere on
    // a loaded machine); answers its id, or "" when none came.
    static std::string WaitForWindow(const std::string& title, const std::string& other = "")
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        const std::string query =
            "xdotool getwindowfocus 2>/dev/null; xdotool search --onlyvisible --name '^" + title + "$' 2>/dev/null";
        while (std::chrono::steady_clock::now() < end) {
            std::vector<std::string> ids;
            if (FILE* pipe = popen(query.c_str(), "r")) {
                char line[64];
                while (std::fgets(line, sizeof line, pipe))
                    ids.emplace_back(line, std::strcspn(line, "\n"));
                pclose(pipe);
            }
            for (std::size_t i = 1; i < ids.size(); ++i)
                if (ids[i] == ids[0] && ids[i] != other)
                    return ids[i];
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return "";
    }
    static void Keys(const std::string& keys) { std::system(("xdotool key --delay 100 " + keys).c_str()); }
    int Wait()
    {
        int status = 0;
        for (int i = 0; i < 200; ++i) {
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return -1;
    }
    std::string Output() const
    {
        std::ifstream in(output_);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    pid_t pid_ = -1;
    std::string output_;
};

TEST(GalleryKeys, TabSpaceAndReturnPressOkAndEscapeCancels)
{
    Gallery gallery({"6000", "5506"});
    ASSERT_NE(Gallery::WaitForWindow("MIDI Settings"), "");
    Gallery::Keys("Tab space Return");
    ASSERT_NE(Gallery::WaitForWindow("ASIO Clockrate"), "");
    Gallery::Keys("Escape");
    EXPECT_EQ(gallery.Wait(), 0);
    // Tab went from the first list to Insert: space pressed it, no box.
    EXPECT_EQ(gallery.Output(), "6000 DoModal 1 ticked 3663 3668\n5506 DoModal 2 ticked\n");
}

// Backwards from the first list the tab order wraps to OK, then to the last
// box of the table: space ticks it and OK reads it.
TEST(GalleryKeys, ShiftTabReachesTheLastBoxSpaceTicksItAndOkKeepsIt)
{
    Gallery gallery({"6000"});
    ASSERT_NE(Gallery::WaitForWindow("MIDI Settings"), "");
    Gallery::Keys("shift+Tab shift+Tab space Return");
    EXPECT_EQ(gallery.Wait(), 0);
    EXPECT_EQ(gallery.Output(), "6000 DoModal 1 ticked 3663 3668 3669\n");
}

TEST(GalleryKeys, AMessageBoxAnswersReturnWithItsDefaultAndEscapeWithCancel)
{
    Gallery gallery({"box", "0", "box", "3"});
    const std::string first = Gallery::WaitForWindow("Orvex Q9");
    ASSERT_NE(first, "");
    Gallery::Keys("Return");
    ASSERT_NE(Gallery::WaitForWindow("Orvex Q9", first), "");
    Gallery::Keys("Escape");
    EXPECT_EQ(gallery.Wait(), 0);
    EXPECT_EQ(gallery.Output(), "box 0 answer 0\nbox 3 answer 1\n");
}

}  // namespace
