// The bound on calls that wait for a JACK server's answer, with calls that
// stand for a server that answers and one that never does.
#include "platform/jack/ServerCall.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <thread>

namespace {

// A stopped server's call is given up after the limit, and every further
// call to that server at once, without being made, until the first returns;
// another server's calls are made meanwhile.
TEST(ServerCall, AnUnansweredServerIsGivenUpOnceAndThenAtOnce)
{
    auto resume = std::make_shared<std::promise<void>>();
    std::shared_future<void> resumed = resume->get_future().share();
    EXPECT_EQ(jackcall::Answer("stopped",
                  [resumed] {
                      resumed.wait();
                      return 0;
                  }),
        std::nullopt);
    auto made = std::make_shared<std::atomic<bool>>(false);
    EXPECT_EQ(jackcall::Answer("stopped",
                  [made] {
                      *made = true;
                      return 0;
                  }),
        std::nullopt);
    EXPECT_FALSE(made->load());
    EXPECT_EQ(jackcall::Answer("running", [] { return 7; }), 7);

    resume->set_value();
    // The first call returns on its own thread soon after.
    std::optional<int> answer;
    for (int tries = 0; tries < 500 && !answer; ++tries) {
        answer = jackcall::Answer("stopped", [] { return 5; });
        if (!answer)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(answer, 5);
}

}  // namespace
