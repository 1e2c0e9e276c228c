#include "ErrorScheme.h"
#include "DestructorBracket.h"
#include "EPtr.h"

#include <gtest/gtest.h>

#include <atomic>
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

TEST(ErrorScheme, RaisePendingWithoutErrorReturns)
{
    TMessage* saved = PendingMessage;
    PendingMessage = nullptr;
    EXPECT_NO_THROW(RaisePending());
    PendingMessage = saved;
}

TEST(ErrorScheme, DestructorRaisingAloneKeepsTheEarlierMessageAndTravels)
{
    try {
        RaiseError(first);
    } catch (int) {
    }
    EXPECT_THROW(delete new TRaisesOnDestroy, int);
    EXPECT_EQ(PendingMessage, &first);
    EXPECT_EQ(DestructionDepth, 0);
}

TEST(ErrorScheme, DestructorDuringUnwindingDoesNotThrow)
{
    try {
        EPtr<IBase> owned(new TRaisesOnDestroy);
        RaiseError(first);
    } catch (int payload) {
        EXPECT_EQ(payload, 0);
    }
    EXPECT_EQ(PendingMessage, &first);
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
    EXPECT_EQ(PendingMessage, &mine);
    PendingMessage = &first;
}

}  // namespace
