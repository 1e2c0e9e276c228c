// The effect record's functions as the host calls them: audio entries run
// with denormals flushed on whatever thread calls them, effClose releases
// the plug-in, and program numbers outside the range never reach it.
#include "AudioEffectX.h"
#include "DenormalGuard.h"
#include "VstOpcodes.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

namespace {

constexpr unsigned kFlushBits = DenormalGuard::kFlushToZero | DenormalGuard::kDenormalsAreZero;

class Probe : public AudioEffectX {
public:
    explicit Probe(int* destroyed = nullptr) : AudioEffectX(nullptr, 4, 1), destroyed(destroyed) { }
    ~Probe() override
    {
        if (destroyed)
            ++*destroyed;
    }

    void process(float**, float**, VstInt32) override { seen = DenormalGuard::read(); }
    void processReplacing(float**, float**, VstInt32) override { seen = DenormalGuard::read(); }
    void processDoubleReplacing(double**, double**, VstInt32) override { seen = DenormalGuard::read(); }
    VstInt32 processEvents(VstEvents*) override
    {
        seen = DenormalGuard::read();
        return 1;
    }
    void setProgram(VstInt32 program) override
    {
        curProgram = program;
        ++programCalls;
    }

    unsigned seen = 0;
    int programCalls = 0;
    int* destroyed;
};

TEST(EffectRecord, AudioEntriesFlushDenormalsOnTheCallingThread)
{
    Probe probe;
    AEffect* effect = probe.getAeffect();
    VstEvents events {};
    const std::pair<const char*, std::function<void()>> entries[] = {
        {"process", [&] { effect->process(effect, nullptr, nullptr, 0); }},
        {"processReplacing", [&] { effect->processReplacing(effect, nullptr, nullptr, 0); }},
        {"processDoubleReplacing", [&] { effect->processDoubleReplacing(effect, nullptr, nullptr, 0); }},
        {"effProcessEvents", [&] { effect->dispatcher(effect, effProcessEvents, 0, 0, &events, 0.0f); }},
    };
    for (const auto& [name, call] : entries) {
        unsigned after = kFlushBits;
        std::thread audio([&] {
            DenormalGuard::write(DenormalGuard::read() & ~kFlushBits);
            call();
            after = DenormalGuard::read();
        });
        audio.join();
        EXPECT_EQ(probe.seen & kFlushBits, kFlushBits) << name;
        EXPECT_EQ(after & kFlushBits, 0u) << name << " gives the caller's setting back";
    }
}

TEST(EffectRecord, CloseReleasesThePlugin)
{
    int destroyed = 0;
    AEffect* effect = (new Probe(&destroyed))->getAeffect();
    EXPECT_EQ(effect->dispatcher(effect, effClose, 0, 0, nullptr, 0.0f), 1);
    EXPECT_EQ(destroyed, 1);
}

TEST(EffectRecord, ProgramsOutsideTheRangeNeverArrive)
{
    Probe probe;
    AEffect* effect = probe.getAeffect();
    for (VstIntPtr program : {-1, 4, 1000, 3, 0})
        effect->dispatcher(effect, effSetProgram, 0, program, nullptr, 0.0f);
    EXPECT_EQ(probe.programCalls, 2);
    EXPECT_EQ(effect->dispatcher(effect, effGetProgram, 0, 0, nullptr, 0.0f), 0);
}

}  // namespace
