#include "Counter.h"
#include "ITimerSource.h"
#include "PeriodicTimer.h"

namespace {

// The toolkit's timeout every 50 ms, measured with the high-resolution clock.
class PlatformTimerSource : public ITimerSource {
public:
    bool Start(void (*fire)(void*), void* data) override
    {
        timer_ = std::make_unique<framework::PeriodicTimer>(0.05, fire, data);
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
