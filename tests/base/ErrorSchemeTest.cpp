#include "ErrorScheme.h"
#include "DestructorBracket.h"
#include "EPtr.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

namespace {

TMessage first("first error");
TMessage cleanup("error during clean-up");

// An object whose destructor raises, as a file that fails to close does.
class TRaisesOnDestroy : public TBase {
public:
    ~TRaisesOnDestroy() noexcept(false) override
    {
        DestructorBracket([] { RaiseError(cleanup); });
    }
};

std::string Pending()
{
    return PendingMessage ? PendingMessage->Compose().Text() : "none";
}

// A destructor's own error travels up with its own message, never an earlier
// one still pending from an error already handled.
TEST(ErrorScheme, DestructorRaisingAloneTravelsWithItsOwnMessage)
{
    try {
        RaiseError(first);
    } catch (int) {
    }
    EXPECT_THROW(delete new TRaisesOnDestroy, int);
    EXPECT_EQ(Pending(), "error during clean-up");
    EXPECT_EQ(DestructionDepth, 0);
}

// The raise keeps the message as it was: a later change of the original does
// not change what the catcher shows.
TEST(ErrorScheme, ARaiseKeepsTheMessageAsItWas)
{
    TMessage named("Cannot open file $1.");
    named.SetArg(1, "/a");
    try {
        RaiseError(named);
    } catch (int) {
        named.SetArg(1, "/b");
        EXPECT_EQ(Pending(), "Cannot open file /a.");
    }
}

// Two threads failing at once each show their own error.
TEST(ErrorScheme, RaisesOnTwoThreadsKeepTheirOwnMessages)
{
    TMessage shared("Cannot open file $1.");
    const auto raiser = [&shared](const char* path, std::string& seen) {
        for (int i = 0; i < 2000; ++i) {
            TMessage mine = shared;
            mine.SetArg(1, path);
            try {
                RaiseError(mine);
            } catch (int) {
                seen = Pending();
                if (seen != std::string("Cannot open file ") + path + ".")
                    return;
            }
        }
    };
    std::string a, b;
    std::thread other(raiser, "/one", std::ref(a));
    raiser("/two", b);
    other.join();
    EXPECT_EQ(a, "Cannot open file /one.");
    EXPECT_EQ(b, "Cannot open file /two.");
}

TEST(ErrorScheme, DestructorDuringUnwindingDoesNotThrow)
{
    try {
        EPtr<IBase> owned(new TRaisesOnDestroy);
        RaiseError(first);
    } catch (int payload) {
        EXPECT_EQ(payload, 0);
    }
    EXPECT_EQ(Pending(), "first error");
    EXPECT_EQ(DestructionDepth, 0);
}

TEST(ErrorScheme, DestructionDepthIsPerThread)
{
    std::atomic<int> stage {0};
    std::thread cleaner([&] {
        DestructorBracket([&] {
            stage = 1;
            while (stage != 2)
                std::this_thread::yield();
        });
    });
    while (stage != 1)
        std::this_thread::yield();
    TMessage mine("raised while another thread cleans up");
    EXPECT_EQ(DestructionDepth, 0);
    try {
        RaiseError(mine);
    } catch (int) {
    }
    stage = 2;
    cleaner.join();
    EXPECT_EQ(Pending(), "raised while another thread cleans up");
}

}  // namespace
