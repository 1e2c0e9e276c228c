// The effect record's functions as the host calls them: audio entries run
// with denormals flushed on whatever thread calls them, effClose releases
// the plug-in, and program numbers outside the range never reach it.
#include "AudioEffectX.h"
#include "DenormalGuard.h"
#include "VstOpcodes.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <vector>

namespace {

// Both flush bits together; the checks below mask to just these.
constexpr unsigned kFlushBits = DenormalGuard::kFlushToZero | DenormalGuard::kDenormalsAreZero;

// Built with 4 programs and 1 parameter. It records the flush bits in force whenever an audio
// entry reaches it, counts setProgram calls, and bumps a caller's counter when destroyed.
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
    // Each entry runs on a new thread that first clears both bits, so any flushing seen inside can
    // only come from the wrapper. Reading the bits again after the call shows whether the thread's
    // own setting was given back.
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
    // Allocated with new and never deleted here; the counter shows effClose destroyed it exactly
    // once.
    AEffect* effect = (new Probe(&destroyed))->getAeffect();
    EXPECT_EQ(effect->dispatcher(effect, effClose, 0, 0, nullptr, 0.0f), 1);
    EXPECT_EQ(destroyed, 1);
}

TEST(EffectRecord, ProgramsOutsideTheRangeNeverArrive)
{
    Probe probe;
    AEffect* effect = probe.getAeffect();
    // With 4 programs only 3 and 0 are in range, so setProgram runs twice. The last in-range
    // value, 0, is what effGetProgram answers.
    for (VstIntPtr program : {-1, 4, 1000, 3, 0})
        effect->dispatcher(effect, effSetProgram, 0, program, nullptr, 0.0f);
    EXPECT_EQ(probe.programCalls, 2);
    EXPECT_EQ(effect->dispatcher(effect, effGetProgram, 0, 0, nullptr, 0.0f), 0);
}

// A plug-in whose every operation fails with a C++ exception.
class Thrower : public AudioEffectX {
public:
    Thrower() : AudioEffectX(nullptr, 4, 1) { }
    // Each override throws a different kind: bad_alloc, runtime_error, a plain int and
    // system_error. Every kind must be caught before it reaches the host.
    VstIntPtr dispatcher(VstInt32, VstInt32, VstIntPtr, void*, float) override { throw std::bad_alloc(); }
    void process(float**, float**, VstInt32) override { throw std::runtime_error("process"); }
    void processReplacing(float**, float**, VstInt32) override { throw std::runtime_error("replacing"); }
    void setParameter(VstInt32, float) override { throw 1; }
    float getParameter(VstInt32) override { throw std::system_error(std::make_error_code(std::errc::io_error)); }
};

TEST(EffectRecord, NoExceptionReachesTheHost)
{
    Thrower thrower;
    AEffect* effect = thrower.getAeffect();
    char text[64] = {};
    // A dispatcher that throws answers 0, whatever the opcode.
    EXPECT_EQ(effect->dispatcher(effect, effGetEffectName, 0, 0, text, 0.0f), 0);
    EXPECT_EQ(effect->dispatcher(effect, effMainsChanged, 0, 1, nullptr, 0.0f), 0);
    effect->setParameter(effect, 0, 0.5f);
    EXPECT_EQ(effect->getParameter(effect, 0), 0.0f);
    std::vector<float> left(64, 0.5f), right(64, 0.5f);
    float* outputs[2] = {left.data(), right.data()};
    // After a throw, the adding call leaves the host's output as given, while the replacing call
    // zeroes both channels; the first and last samples are checked.
    effect->process(effect, nullptr, outputs, 64);
    EXPECT_EQ(left[0], 0.5f) << "the host's audio stays in an adding call";
    effect->processReplacing(effect, nullptr, outputs, 64);
    EXPECT_EQ(left[0], 0.0f) << "a replacing call leaves silence";
    EXPECT_EQ(right[63], 0.0f);
}

}  // namespace
