#include "ServerCall.h"

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace jackcall {

namespace {

// Shared with the thread that makes the call, which may outlive the wait.
struct Wait {
    std::mutex lock;
    std::condition_variable returned;
    std::optional<int> answer;
};

// The last call left unanswered, by server.
std::mutex unansweredLock;
std::map<std::string, std::shared_ptr<Wait>> unanswered;

bool StillUnanswered(const std::string& server)
{
    const std::lock_guard hold(unansweredLock);
    const auto found = unanswered.find(server);
    if (found == unanswered.end())
        return false;
    bool answered = false;
    {
        const std::lock_guard holdWait(found->second->lock);
        answered = found->second->answer.has_value();
    }
    if (answered)
        unanswered.erase(found);
    return !answered;
}

}  // namespace

std::optional<int> Answer(const std::string& server, std::function<int()> call)
{
    if (StillUnanswered(server))
        return std::nullopt;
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
    if (wait->returned.wait_for(hold, kAnswerLimit, [&] { return wait->answer.has_value(); }))
        return wait->answer;
    hold.unlock();
    const std::lock_guard holdUnanswered(unansweredLock);
    unanswered[server] = wait;
    return std::nullopt;
}

}  // namespace jackcall
