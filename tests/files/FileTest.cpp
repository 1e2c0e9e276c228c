#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "ErrorScheme.h"
#include "FoundationMessages.h"
#include "IFile.h"
#include "OrdinaryUser.h"
#include "TempFolder.h"

namespace {

class Files : public ::testing::Test {
protected:
    ~Files() noexcept override { }

    IFile& File() { return *file_.Get(); }
    IFileName* Name(const std::string& leaf) { return NameFor(name_, folder_ / leaf); }

    // Runs step and answers the composed message it raised, "" when none.
    static std::string Raised(const std::function<void()>& step)
    {
        try {
            step();
        } catch (int) {
            return PendingMessage->Compose().Text();
        }
        return "";
    }

    TempFolder folder_;
    EPtr<IFile> file_ {IFile::FromBase(IFile::New())};
    EPtr<IFileName> name_;
};

TEST_F(Files, EachFailureRaisesItsMessageWithTheFullPath)
{
    folder_.Put("there.q9s", "data");
    ASSERT_EQ(mkfifo((folder_ / "pipe.q9s").c_str(), 0600), 0);
    const std::string missing = folder_ / "missing.q9s";
    const std::string there = folder_ / "there.q9s";
    const std::string tooLong = std::string(252, 'n') + ".q9s";
    struct Case {
        const char* what;
        std::function<void()> step;
        std::string expected;
    };
    const Case cases[] = {
        {"open a missing file", [&] { File().OpenRead(Name("missing.q9s")); }, "Cannot open file " + missing + "."},
        {"open a folder", [&] { File().OpenRead(Name("")); }, "Cannot open file " + folder_.Path() + "."},
        // A FIFO with no writer would block the open, and its reads, for ever.
        {"open a FIFO", [&] { File().OpenRead(Name("pipe.q9s")); }, "Cannot open file " + (folder_ / "pipe.q9s") + "."},
        {"open a FIFO in place", [&] { File().OpenReadWrite(Name("pipe.q9s")); },
            "Cannot open file " + (folder_ / "pipe.q9s") + "."},
        {"write into a folder's place", [&] { File().OpenWrite(Name("")); },
            "Cannot open file " + folder_.Path() + "."},
        // Before anything is written, and not as a fault of the disk.
        {"write a name longer than the file system takes", [&] { File().OpenWrite(Name(tooLong)); },
            "The name of file " + (folder_ / tooLong) + " is too long."},
        {"read a name longer than the file system takes", [&] { File().OpenRead(Name(tooLong)); },
            "The name of file " + (folder_ / tooLong) + " is too long."},
        {"read a file open for writing",
            [&] {
                File().OpenWrite(Name("there.q9s"));
                char c;
                File().ReadRaw(&c, 1);
            },
            "Error while reading file " + there + "."},
        {"write a file open for reading",
            [&] {
                File().OpenRead(Name("there.q9s"));
                File().WriteLong(1);
            },
            "Error while writing file " + there + "."},
        {"seek before the start",
            [&] {
                File().OpenRead(Name("there.q9s"));
                File().Seek(-1);
            },
            "Error while accessing file " + there + "."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Raised(c.step), c.expected) << c.what;
        EXPECT_TRUE(File().Failed()) << c.what;
        EXPECT_EQ(Raised([&] { File().Close(); }), "") << c.what;
    }
    EXPECT_EQ(folder_.Get("there.q9s"), "data");
}

TEST_F(Files, OpenReadWriteKeepsTheContentsAndPositionsWork)
{
    folder_.Put("take.q9s", "0123456789abcdefghij");
    File().OpenReadWrite(Name("take.q9s"));
    EXPECT_EQ(File().Tell(), 0);
    EXPECT_EQ(File().Seek(10), 10);
    EXPECT_EQ(File().Tell(), 10);
    char buffer[100];
    EXPECT_EQ(File().ReadRaw(buffer, 100), 10);
    EXPECT_EQ(std::string(buffer, 10), "abcdefghij");
    File().Close();
    EXPECT_EQ(File().IsOpen(), 0);
    TStr path;
    EXPECT_EQ(std::string(File().GetPath(path).Text()), folder_ / "take.q9s");
}

TEST_F(Files, WritingReplacesTheOldFileOnlyWhenClosed)
{
    folder_.Put("bank.q9s", "old");
    chmod((folder_ / "bank.q9s").c_str(), 0640);
    File().OpenWrite(Name("bank.q9s"));
    File().WriteString("new");
    EXPECT_EQ(folder_.Get("bank.q9s"), "old");
    File().Close();
    EXPECT_EQ(folder_.Get("bank.q9s"), std::string("\3\0\0\0new", 7));
    struct stat info;
    ASSERT_EQ(stat((folder_ / "bank.q9s").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_.Path()), {}), 1);
}

TEST_F(Files, AFailedWriteLeavesTheOldFile)
{
    folder_.Put("bank.q9s", "old");
    struct rlimit saved;
    getrlimit(RLIMIT_FSIZE, &saved);
    auto previous = signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 1000;
    setrlimit(RLIMIT_FSIZE, &small);
    File().OpenWrite(Name("bank.q9s"));
    const std::string block(5000, 'x');
    std::string raised = Raised([&] { File().WriteBytes(block.data(), static_cast<int>(block.size())); });
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, previous);

    EXPECT_EQ(raised, "Error while writing file " + (folder_ / "bank.q9s") + ".");
    EXPECT_EQ(Raised([&] { File().Close(); }), "");
    EXPECT_EQ(folder_.Get("bank.q9s"), "old");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_.Path()), {}), 1);
}

TEST_F(Files, AFileAbandonedByAnErrorLeavesTheOldFile)
{
    folder_.Put("bank.q9s", "old");
    try {
        EPtr<IFile> file(IFile::FromBase(IFile::New()));
        file->OpenWrite(Name("bank.q9s"));
        file->WriteString("half");
        throw std::runtime_error("the writer gave up");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(folder_.Get("bank.q9s"), "old");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_.Path()), {}), 1);
}

// Only an explicit Close commits: a writer that returned early, without an
// error on its way up, leaves the old file as it was.
TEST_F(Files, AFileDroppedWithoutCloseLeavesTheOldFile)
{
    folder_.Put("bank.q9s", "old");
    {
        EPtr<IFile> file(IFile::FromBase(IFile::New()));
        file->OpenWrite(Name("bank.q9s"));
        file->WriteString("half");
    }
    EXPECT_EQ(folder_.Get("bank.q9s"), "old");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_.Path()), {}), 1);
}

TEST_F(Files, ASaveOverALinkWritesItsTargetAndKeepsTheLink)
{
    folder_.Put("real/bank.q9s", "old");
    std::filesystem::create_symlink("real/bank.q9s", folder_ / "bank.q9s");
    File().OpenWrite(Name("bank.q9s"));
    File().WriteString("new");
    File().Close();
    EXPECT_TRUE(std::filesystem::is_symlink(folder_ / "bank.q9s"));
    EXPECT_EQ(folder_.Get("real/bank.q9s"), std::string("\3\0\0\0new", 7));
}

// A user who may not write a file may still write its folder: the save must
// not go round the file's own permission by renaming a new file over it.
TEST_F(Files, AFileTheUserMayNotWriteIsNotReplaced)
{
    folder_.Put("kept.q9s", "old");
    chmod((folder_ / "kept.q9s").c_str(), 0444);
    chmod(folder_.Path().c_str(), 0777);
    const std::string expected = "Cannot open file " + (folder_ / "kept.q9s") + ".";
    const auto saveAsAnOrdinaryUser = [&] {
        if (!BecomeOrdinaryUser())
            _exit(3);
        const std::string raised = Raised([&] {
            File().OpenWrite(Name("kept.q9s"));
            File().WriteString("new");
            File().Close();
        });
        _exit(raised == expected ? 0 : raised.empty() ? 1 : 2);
    };
    EXPECT_EXIT(saveAsAnOrdinaryUser(), ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(folder_.Get("kept.q9s"), "old");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_.Path()), {}), 1);
}

// Every name the file system takes can be saved: the new file beside the
// target has a short name of its own, not the target's name lengthened.
TEST_F(Files, TheLongestNamesCanBeSaved)
{
    for (const std::size_t length : {242u, 250u, 255u}) {
        const std::string leaf = std::string(length - 4, 'n') + ".q9s";
        folder_.Put(leaf, "old");
        EXPECT_EQ(Raised([&] {
            File().OpenWrite(Name(leaf));
            File().WriteString("new");
            File().Close();
        }),
            "")
            << length;
        EXPECT_EQ(folder_.Get(leaf), std::string("\3\0\0\0new", 7)) << length;
        std::filesystem::remove(folder_ / leaf);
    }
}

// A file of the kernel's is no session or program: /proc/kmsg blocks a read
// for ever, others never end. They are refused at the open.
TEST_F(Files, KernelFilesAreNotRead)
{
    for (const char* path : {"/proc/kmsg", "/proc/self/stat", "/sys/kernel/uevent_seqnum"}) {
        if (!std::filesystem::exists(path))
            continue;
        EPtr<IFileName> name;
        EXPECT_EQ(Raised([&] { File().OpenRead(NameFor(name, path)); }), std::string("Cannot open file ") + path + ".");
    }
}

// Two threads failing to open files at once: each raise carries its own path.
TEST_F(Files, OpenFailuresOnTwoThreadsNameTheirOwnFiles)
{
    const auto fail = [this](const std::string& leaf, std::string& seen) {
        EPtr<IFileName> name;
        EPtr<IFile> file(IFile::FromBase(IFile::New()));
        const std::string expected = "Cannot open file " + (folder_ / leaf) + ".";
        for (int i = 0; i < 300 && seen.empty(); ++i) {
            const std::string raised = Raised([&] { file->OpenRead(NameFor(name, folder_ / leaf)); });
            if (raised != expected)
                seen = raised;
        }
    };
    std::string a, b;
    std::thread other(fail, "one.q9s", std::ref(a));
    fail("two.q9s", b);
    other.join();
    EXPECT_EQ(a, "");
    EXPECT_EQ(b, "");
}

TEST_F(Files, AFailedCloseRaisesOnceAndNeverClosesTheDescriptorAgain)
{
    folder_.Put("bank.q9s", "old");
    File().OpenWrite(Name("bank.q9s"));
    File().WriteLong(7);
    // Take the new file away from under the writer: putting it in place fails.
    for (const auto& entry : std::filesystem::directory_iterator(folder_.Path())) {
        if (entry.path().filename() != "bank.q9s") {
            std::filesystem::remove(entry.path());
        }
    }
    EXPECT_EQ(Raised([&] { File().Close(); }), "Cannot close file " + (folder_ / "bank.q9s") + ".");
    EXPECT_EQ(File().IsOpen(), 0);

    // The number the file had is reused at once; closing again must not
    // touch whoever holds it now.
    int other = open("/dev/null", O_RDONLY);
    EXPECT_EQ(Raised([&] { File().Close(); }), "");
    file_.Reset(nullptr);
    EXPECT_NE(fcntl(other, F_GETFD), -1);
    close(other);
    EXPECT_EQ(folder_.Get("bank.q9s"), "old");
}

}  // namespace
