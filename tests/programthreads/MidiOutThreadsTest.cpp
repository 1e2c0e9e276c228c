// The outgoing MIDI queue filled from several threads while the audio
// thread empties it, and programs chosen on both threads at once.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "OrganRig.h"
#include "Q9Edit.h"
#include "Q9MidiOutQueue.h"

namespace {

// Each producer numbers its notes; the consumer must see every producer's
// notes in order, none twice, and nothing that was not reported dropped.
TEST(MidiOutThreads, EveryNoteArrivesOnceAndInOrderOrIsReportedDropped)
{
    constexpr int kProducers = 3;
    constexpr int kEach = 16000;  // numbered in two data bytes
    Q9MidiOutQueue queue;
    std::atomic<int> running {kProducers};
    std::vector<int> dropped(kProducers, 0);
    std::vector<std::thread> producers;
    for (int p = 0; p < kProducers; ++p)
        producers.emplace_back([&, p] {
            for (int n = 0; n < kEach; ++n)
                if (!queue.push({std::uint8_t(0x90 + p), std::uint8_t(n & 0x7F), std::uint8_t((n >> 7) & 0x7F)}))
                    ++dropped[p];
            running.fetch_sub(1);
        });
    std::vector<int> received(kProducers, 0), last(kProducers, -1);
    bool inOrder = true;
    for (bool more = true; more;) {
        more = running.load() > 0;
        Q9MidiOutQueue::Message m;
        for (int block = 0; block < Q9MidiOutQueue::kCapacity && queue.pop(m); ++block) {
            const int p = m.status - 0x90;
            const int n = m.data1 | (m.data2 << 7);
            inOrder = inOrder && n > last[p];
            last[p] = n;
            ++received[p];
        }
    }
    for (auto& t : producers)
        t.join();
    Q9MidiOutQueue::Message m;
    while (queue.pop(m))
        ++received[m.status - 0x90];
    EXPECT_TRUE(inOrder);
    for (int p = 0; p < kProducers; ++p)
        EXPECT_EQ(received[p] + dropped[p], kEach) << "producer " << p;
}

// Producers drag controllers while the consumer empties the queue: each
// controller's values arrive rising, and its last value always arrives.
TEST(MidiOutThreads, EveryDragEndsOnItsLastValue)
{
    constexpr int kProducers = 3;
    constexpr int kControllersEach = 4;
    constexpr int kRounds = 2000;
    Q9MidiOutQueue queue;
    std::atomic<int> running {kProducers};
    std::vector<std::thread> producers;
    for (int p = 0; p < kProducers; ++p)
        producers.emplace_back([&, p] {
            for (int round = 0; round < kRounds; ++round)
                for (int c = 0; c < kControllersEach; ++c)
                    EXPECT_TRUE(queue.push(
                        {std::uint8_t(0xB0 + p), std::uint8_t(c), std::uint8_t(round * 127 / (kRounds - 1))}));
            running.fetch_sub(1);
        });
    int last[kProducers][kControllersEach];
    for (auto& row : last)
        for (int& value : row)
            value = -1;
    bool rising = true;
    const auto take = [&](const Q9MidiOutQueue::Message& m) {
        int& before = last[m.status - 0xB0][m.data1];
        rising = rising && m.data2 >= before;
        before = m.data2;
    };
    for (bool more = true; more;) {
        more = running.load() > 0;
        Q9MidiOutQueue::Message m;
        for (int block = 0; block < Q9MidiOutQueue::kCapacity && queue.pop(m); ++block)
            take(m);
    }
    for (auto& t : producers)
        t.join();
    Q9MidiOutQueue::Message m;
    while (queue.pop(m))
        take(m);
    EXPECT_TRUE(rising);
    for (int p = 0; p < kProducers; ++p)
        for (int c = 0; c < kControllersEach; ++c)
            EXPECT_EQ(last[p][c], 127) << "channel " << p << " controller " << c;
}

// A host that may be called from any thread: it only checks what the organ
// sends it (the test host records calls and is not made for that).
std::atomic<int> blocksTooLong {0}, eventsSeen {0}, badBytes {0};

VstIntPtr threadSafeHost(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void* ptr, float)
{
    if (opcode == audioMasterVersion)
        return kVstVersion;
    if (opcode != audioMasterProcessEvents)
        return 0;
    const auto* events = static_cast<const VstEvents*>(ptr);
    if (events->numEvents > 54)
        ++blocksTooLong;
    for (int i = 0; i < events->numEvents; ++i) {
        const auto* bytes = reinterpret_cast<const VstMidiEvent*>(events->events[i])->midiData;
        if ((bytes[0] & 0x80) == 0 || (bytes[1] & 0x80) != 0 || (bytes[2] & 0x80) != 0)
            ++badBytes;
        ++eventsSeen;
    }
    return 1;
}

// The editor's side (preset and bank choice, a dump, chunks) on one thread,
// MIDI program changes, controllers and notes on the audio thread.
TEST(MidiOutThreads, ProgramsAndMidiOutFromBothThreads)
{
    testFolders();
    q9StartupFailed = false;
    Q9Edit q9(threadSafeHost);
    ASSERT_FALSE(q9StartupFailed);
    AEffect* effect = q9.getAeffect();
    effect->dispatcher(effect, effSetSampleRate, 0, 0, nullptr, 44100.0f);
    effect->dispatcher(effect, effMainsChanged, 0, 1, nullptr, 0.0f);
    std::atomic<bool> stop {false};
    std::atomic<int> guiRounds {0};
    std::thread gui([&] {
        for (int n = 0; !stop.load(); ++n, ++guiRounds) {
            q9.selectPreset(n % 12);
            q9.selectBank(n % 10);
            q9.queueMidiOut(0xB0, 7, n);
            if (n % 16 == 0)
                q9.controllerDump();
            if (n % 64 == 0) {
                void* data = nullptr;
                const VstInt32 size = q9.getChunk(&data, false);
                q9.setChunk(data, size, false);
            }
        }
    });
    std::vector<float> left(128), right(128);
    float* outputs[] = {left.data(), right.data()};
    // The blocks go on until the editor's side has surely had its turns: on a
    // busy machine its thread may start only after 400 short blocks are done.
    for (int block = 0; block < 400 || guiRounds.load() < 64; ++block) {
        VstEventsBlock<4> events;
        VstMidiEvent midi[3] = {};
        const unsigned char bytes[3][3] = {{0xC0, std::uint8_t(block % 120), 0}, {0xB0, 21, std::uint8_t(block % 128)},
            {0x90, 60, std::uint8_t(block % 2 ? 100 : 0)}};
        for (int e = 0; e < 3; ++e) {
            midi[e].type = kVstMidiType;
            midi[e].byteSize = 24;
            midi[e].deltaFrames = e * 40;
            for (int b = 0; b < 3; ++b)
                midi[e].midiData[b] = char(bytes[e][b]);
            events.events[e] = reinterpret_cast<VstEvent*>(&midi[e]);
        }
        events.numEvents = 3;
        effect->dispatcher(effect, effProcessEvents, 0, 0, events.asVstEvents(), 0.0f);
        effect->processReplacing(effect, nullptr, outputs, 128);
    }
    stop.store(true);
    gui.join();
    EXPECT_EQ(blocksTooLong.load(), 0);
    EXPECT_EQ(badBytes.load(), 0);
    EXPECT_GT(eventsSeen.load(), 0);
}

}  // namespace
