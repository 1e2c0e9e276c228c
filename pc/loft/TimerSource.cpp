#include "platform/framework/PeriodicTimer.h"
#include "src/base/Counter.h"
#include "src/loft/ITimerSource.h"

namespace {

// The toolkit's timeout, measured with the high-resolution clock. Its period
// is a little over the 50 ms tick, so that the clock readings of two calls in
// a row always lie a whole tick apart; at exactly 50 ms, a reading taken a
// few microseconds late makes the next interval fall short and that call
// counts no tick at all.
constexpr double kPeriodSeconds = 0.0505;

class PlatformTimerSource : public ITimerSource {
public:
    bool Start(void (*fire)(void*), void* data) override
    {
        timer_ = std::make_unique<framework::PeriodicTimer>(kPeriodSeconds, fire, data);
        return true;
    }
    void Stop() override { timer_.reset(); }
    std::int64_t Now() override
    {
        TCounter now;
        ReadCounter(&now);
        return now.ticks;
    }
    std::int64_t Frequency() override { return CounterFrequency(); }

private:
    std::unique_ptr<framework::PeriodicTimer> timer_;
};

}  // namespace

std::unique_ptr<ITimerSource> NewPlatformTimerSource()
{
    return std::make_unique<PlatformTimerSource>();
}
