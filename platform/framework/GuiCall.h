#pragma once

#include <atomic>
#include <cstdint>

// A function that any thread may have called on the GUI thread, a delay
// later, without allocating or waiting: a driver's thread asks, the loop
// calls. Posts that meet before the loop takes them merge into one call,
// due when the latest of them is. The call never comes early: the toolkit
// fires some timeouts early after a late one, and such a call waits on.
//
// Usage (the object must outlive the loop; a static one does):
//     static framework::GuiCall poll(&Poll);
//     poll.Post(100);   // from any thread: Poll runs 100 ms or later from now
namespace framework {

class GuiCall {
public:
    using Function = void (*)();

    explicit constexpr GuiCall(Function function) : function_(function) { }
    GuiCall(const GuiCall&) = delete;
    GuiCall& operator=(const GuiCall&) = delete;

    void Post(int delayMs);

private:
    static void Arrive(void* self);
    static void Fire(void* self);

    Function function_;
    // On the steady clock, in nanoseconds: the latest time a post asked for.
    std::atomic<std::int64_t> dueNs_ {0};
    std::atomic<bool> pending_ {false};
};

}  // namespace framework
