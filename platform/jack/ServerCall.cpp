#include "ServerCall.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace jackcall {

std::optional<int> Answer(std::function<int()> call)
{
    // Shared with the thread, which may outlive this wait.
    struct Wait {
        std::mutex lock;
        std::condition_variable returned;
        std::optional<int> answer;
    };
    auto wait = std::make_shared<Wait>();
    const auto run = [wait, call = std::move(call)] {
        const int answer = call();
        const std::lock_guard hold(wait->lock);
        wait->answer = answer;
        wait->returned.notify_all();
    };
    try {
        std::thread(run).detach();
    } catch (const std::system_error&) {
        // Without a thread to spare, the call is made here, unbounded.
        run();
    }
    std::unique_lock hold(wait->lock);
    wait->returned.wait_for(hold, kAnswerLimit, [&] { return wait->answer.has_value(); });
    return wait->answer;
}

}  // namespace jackcall
