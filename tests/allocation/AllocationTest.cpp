// The audio thread never allocates, however much MIDI comes; the host's
// chunk survives memory running out at any allocation.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "CountingAllocator.h"
#include "InProcessOrgan.h"
#include "TestFolders.h"
#include "VstOpcodes.h"

namespace {

// A host that allocates nothing when the plug-in calls it.
VstIntPtr quietHost(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float)
{
    // The host answers only the version query and 0 to everything else, so nothing it does can
    // count as an allocation.
    return opcode == audioMasterVersion ? kVstVersion : 0;
}

// 2000 blocks of 24 events make 48000 events, each block covering 256 frames.
constexpr int kBlocks = 2000;
constexpr int kFrames = 256;
constexpr int kEventsPerBlock = 24;

TEST(Allocation, TheAudioThreadAllocatesNothingUnderAMidiFlood)
{
    testFolders();
    bool failed = false;
    std::unique_ptr<Q9> organ = newOrgan(quietHost, failed);
    ASSERT_FALSE(failed);
    AEffect* effect = organ->getAeffect();
    effect->dispatcher(effect, effOpen, 0, 0, nullptr, 0.0f);
    effect->dispatcher(effect, effSetSampleRate, 0, 0, nullptr, 48000.0f);
    // Mains are switched on only after the sample rate is set and before any block is processed.
    effect->dispatcher(effect, effMainsChanged, 0, 1, nullptr, 0.0f);

    std::vector<float> left(kFrames), right(kFrames);
    float* outputs[2] = {left.data(), right.data()};
    std::vector<VstMidiEvent> events(kEventsPerBlock);
    VstEventsBlock<kEventsPerBlock> block;
    std::mt19937 random(7);
    // Frame offsets reach 10 past the 256-frame block, so late events are part of the flood.
    std::uniform_int_distribution<int> byte(0, 127), channel(0, 2), frame(0, kFrames + 10), kind(0, 9);
    std::size_t allocations = 0;
    for (int b = 0; b < kBlocks; ++b) {
        for (int i = 0; i < kEventsPerBlock; ++i) {
            VstMidiEvent& e = events[std::size_t(i)];
            e = {};
            e.type = kVstMidiType;
            e.byteSize = sizeof e;
            e.deltaFrames = frame(random);
            const int k = kind(random);
            // Mostly keys, then controllers (the tonewheel choice and the
            // all-off ones included) and program changes.
            const int status = k < 5 ? 0x90 : k < 7 ? 0x80 : k < 9 ? 0xB0 : 0xC0;
            e.midiData[0] = char(status | channel(random));
            // In every 97th block (b = 0, 97, 194, ...), controller events use number 100; all
            // other data bytes are random.
            e.midiData[1] = char(b % 97 == 0 && status == 0xB0 ? 100 : byte(random));
            e.midiData[2] = char(byte(random));
            block.events[i] = reinterpret_cast<VstEvent*>(&e);
        }
        block.numEvents = kEventsPerBlock;
        // The count is open only around the two audio calls, so filling the events is not counted;
        // it closes at the end of each pass.
        const allocation::Count count;
        effect->dispatcher(effect, effProcessEvents, 0, 0, block.asVstEvents(), 0.0f);
        // No inputs are given; only the two output channels are filled.
        effect->processReplacing(effect, nullptr, outputs, kFrames);
        allocations += count.allocations();
    }
    EXPECT_EQ(allocations, 0u);
    effect->dispatcher(effect, effMainsChanged, 0, 0, nullptr, 0.0f);
}

TEST(Allocation, TheChunkSurvivesRunningOutAtAnyAllocation)
{
    VstTestHost host;
    Q9* organ = startOrgan(host);
    ASSERT_NE(organ, nullptr);
    std::vector<char> chunk = host.getChunk();
    ASSERT_FALSE(chunk.empty());
    // Allocation n fails on pass n, so if setChunk allocates three times, passes 0, 1 and 2 each
    // meet one failure, and pass 3 runs through and ends the loop.
    for (long n = 0;; ++n) {
        ASSERT_LT(n, 100000) << "setChunk never got through";
        allocation::failAfter(n);
        VstInt32 answer = 0;
        EXPECT_NO_THROW(answer = organ->setChunk(chunk.data(), VstInt32(chunk.size()), false)) << n;
        const bool ranOut = allocation::failed();
        // The failure is switched off before the checks, so the test framework's own allocations
        // cannot fail.
        allocation::failAfter(-1);
        // Where the shortage is met on the way, the chunk may still be taken.
        if (!ranOut) {
            EXPECT_EQ(answer, 1);
            break;
        }
    }
}

}  // namespace
