// The event queue as the audio context sees it: what a bank holds after the
// writers had their turn, frame by frame.
#include "EventQueue.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

struct Received {
    int status, data1, data2, frame;
    bool operator==(const Received&) const = default;
};

std::vector<Received> received(VstEvents* bank)
{
    std::vector<Received> events;
    for (int i = 0; i < bank->numEvents; ++i) {
        const auto* e = reinterpret_cast<const VstMidiEvent*>(bank->events[i]);
        EXPECT_EQ(e->type, kVstMidiType);
        EXPECT_EQ(e->byteSize, 24);
        EXPECT_EQ(e->flags | e->noteLength | e->noteOffset | e->midiData[3] | e->detune | e->noteOffVelocity, 0);
        events.push_back({static_cast<unsigned char>(e->midiData[0]), e->midiData[1], e->midiData[2], e->deltaFrames});
    }
    return events;
}

struct QueueCase {
    const char* name;
    std::function<void(TEventQueue&)> writers;
    std::vector<Received> expected;
};

std::vector<Received> notes(int count)
{
    std::vector<Received> events;
    for (int i = 0; i < count; ++i)
        events.push_back({0x90, i % 128, 100, i});
    return events;
}

class EventQueueCases : public testing::TestWithParam<QueueCase> { };

TEST_P(EventQueueCases, BankHoldsWhatTheBlockReceives)
{
    TEventQueue queue;
    GetParam().writers(queue);
    EXPECT_EQ(received(queue.Swap()), GetParam().expected);
}

const QueueCase kCases[] = {
    {"EmptyBlock", [](TEventQueue&) {}, {}},
    {"LiveNotesCountFramesFromZero",
        [](TEventQueue& q) {
            q.Add(0x90, 60, 100);
            q.Add(0x90, 64, 100);
            q.Add(0x90, 67, 100);
        },
        {{0x90, 60, 100, 0}, {0x90, 64, 100, 1}, {0x90, 67, 100, 2}}},
    {"FrameIsNeverLowered",
        [](TEventQueue& q) {
            q.SetFrame(40);
            q.Add(0x90, 60, 1);
            q.SetFrame(10);
            q.Add(0x80, 60, 0);
        },
        {{0x90, 60, 1, 40}, {0x80, 60, 0, 41}}},
    {"LiveEventsFollowThePlayersFrame",
        [](TEventQueue& q) {
            q.SetFrame(5);
            q.Add(0x91, 48, 90);
            q.Add(0xB0, 7, 100);
            q.SetFrame(6);
            q.Add(0x92, 36, 80);
        },
        {{0x91, 48, 90, 5}, {0xB0, 7, 100, 6}, {0x92, 36, 80, 7}}},
    {"FullBankKeepsAThousand",
        [](TEventQueue& q) {
            for (int i = 0; i < 1000; ++i)
                q.Add(0x90, i % 128, 100);
        },
        notes(1000)},
    {"FurtherEventsWaitForTheNextBlock",
        [](TEventQueue& q) {
            for (int i = 0; i < 1000; ++i)
                q.Add(0x90, i % 128, 100);
            q.Add(0x80, 1, 2);
        },
        notes(1000)},
};

INSTANTIATE_TEST_SUITE_P(
    Queue, EventQueueCases, testing::ValuesIn(kCases), [](const auto& info) { return info.param.name; });

TEST(EventQueue, BanksAlternateAndTheFilledOneStaysUntouched)
{
    TEventQueue queue;
    queue.Add(0x90, 60, 100);
    queue.Add(0x90, 64, 100);
    VstEvents* first = queue.Swap();
    queue.Add(0x80, 60, 0);
    // The plug-in still reads the first block while the next one fills.
    EXPECT_EQ(received(first), (std::vector<Received> {{0x90, 60, 100, 0}, {0x90, 64, 100, 1}}));
    VstEvents* second = queue.Swap();
    EXPECT_NE(first, second);
    EXPECT_EQ(received(second), (std::vector<Received> {{0x80, 60, 0, 0}}));
    // The bank comes back empty, counting from 0 again or from a set frame.
    queue.SetFrame(3);
    queue.Add(0x90, 67, 1);
    VstEvents* third = queue.Swap();
    EXPECT_EQ(third, first);
    EXPECT_EQ(received(third), (std::vector<Received> {{0x90, 67, 1, 3}}));
    EXPECT_EQ(queue.Swap()->numEvents, 0);
}

// A block that receives more than a bank holds: what does not fit goes into
// the following blocks, in order, each from frame 0, and nothing is lost:
// a lost note-off would hang its note.
TEST(EventQueue, WhatDoesNotFitIsCarriedIntoTheNextBlocksInOrder)
{
    TEventQueue queue;
    const int count = 2 * TEventQueue::kCapacity + 500;
    for (int i = 0; i < count; ++i)
        queue.Add(i % 2 ? 0x80 : 0x90, (i / 2) % 128, i % 2 ? 0 : 100);
    std::vector<Received> all;
    std::vector<int> sizes;
    for (int block = 0; block < 4; ++block) {
        std::vector<Received> events = received(queue.Swap());
        sizes.push_back(int(events.size()));
        for (std::size_t i = 0; i < events.size(); ++i)
            EXPECT_EQ(events[i].frame, int(i)) << "block " << block;
        all.insert(all.end(), events.begin(), events.end());
        if (block == 2)
            queue.Add(0xB0, 123, 0);
    }
    EXPECT_EQ(sizes, (std::vector<int> {1000, 1000, 500, 1}));
    ASSERT_EQ(int(all.size()), count + 1);
    for (int i = 0; i < count; ++i)
        ASSERT_EQ(all[std::size_t(i)].status, i % 2 ? 0x80 : 0x90) << "event " << i;
    EXPECT_EQ(all.back(), (Received {0xB0, 123, 0, 0}));
}

// While earlier events wait, a new one queues behind them, never before.
TEST(EventQueue, ANewEventWaitsBehindTheCarriedOnes)
{
    TEventQueue queue;
    for (int i = 0; i < TEventQueue::kCapacity + 1; ++i)
        queue.Add(0x90, 60, 100);
    EXPECT_EQ(queue.Swap()->numEvents, TEventQueue::kCapacity);
    queue.Add(0x80, 60, 0);
    EXPECT_EQ(received(queue.Swap()), (std::vector<Received> {{0x90, 60, 100, 0}, {0x80, 60, 0, 1}}));
}

}  // namespace
