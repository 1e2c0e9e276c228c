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
    {"FurtherEventsReplaceTheLast",
        [](TEventQueue& q) {
            for (int i = 0; i < 1000; ++i)
                q.Add(0x90, i % 128, 100);
            q.Add(0x80, 1, 2);
        },
        [] {
            auto events = notes(999);
            events.push_back({0x80, 1, 2, 1000});
            return events;
        }()},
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

}  // namespace
