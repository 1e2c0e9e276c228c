// The keyboard page clicked and rebuilt on one thread while the audio
// thread plays a flood of notes into the same keyboards.
#include "CFrame.h"
#include "FrameBackend.h"
#include "OffscreenBackend.h"
#include "OxVManual.h"
#include "OxVView.h"
#include "Q9AudioData.h"
#include "Q9Edit.h"
#include "Q9Editor.h"
#include "Q9Key.h"
#include "Q9Manual.h"
#include "TestFolders.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// The host answers the version query with kVstVersion and every other opcode with 0.
VstIntPtr quietHost(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float)
{
    return opcode == audioMasterVersion ? kVstVersion : 0;
}

void processBlock(AEffect* effect, int block, float** outputs)
{
    VstEventsBlock<8> events;
    VstMidiEvent midi[6] = {};
    // The played note cycles through 36 to 96; for example, block 70 gives 36 + 70 % 61 = 45.
    const int note = 36 + block % 61;
    // Rows 0 to 2 are note-ons on channels 1 to 3. Row 3 ends on channel 1 the note played 30
    // blocks on. Row 4 is All Notes Off (controller 123) on channel 1 every 16th block, and
    // otherwise a note-off of note 123 on channel 2. Row 5 is a program change on channel 1 every
    // 8th block, and otherwise on channel 2.
    const unsigned char bytes[6][3] = {{0x90, std::uint8_t(note), 100}, {0x91, std::uint8_t(note), 90},
        {0x92, std::uint8_t(36 + block % 25), 80}, {0x80, std::uint8_t(36 + (block + 30) % 61), 0},
        {std::uint8_t(block % 16 == 0 ? 0xB0 : 0x81), 123, 0},
        {std::uint8_t(block % 8 == 0 ? 0xC0 : 0xC1), std::uint8_t(block % 120), 0}};
    for (int e = 0; e < 6; ++e) {
        midi[e].type = kVstMidiType;
        midi[e].byteSize = sizeof(VstMidiEvent);
        // The six events are spread 16 frames apart, at 0, 16, 32, 48, 64 and 80, inside the
        // 128-frame block.
        midi[e].deltaFrames = e * 16;
        for (int b = 0; b < 3; ++b)
            midi[e].midiData[b] = char(bytes[e][b]);
        events.events[e] = reinterpret_cast<VstEvent*>(&midi[e]);
    }
    events.numEvents = 6;
    effect->dispatcher(effect, effProcessEvents, 0, 0, events.asVstEvents(), 0.0f);
    effect->processReplacing(effect, nullptr, outputs, 128);
}

// Manual keys, pedals and both preset rows.
constexpr int kPoints[][2] = {{398, 220}, {406, 180}, {188, 400}, {398, 320}, {118, 220}, {118, 320}, {725, 220}};

TEST(KeysThreads, ClicksAndPageChangesWhileTheAudioThreadPlaysAFloodOfNotes)
{
    testFolders();
    useOffscreen(true);
    // The flag is cleared first, so the assertion below reflects only this plugin's start.
    q9StartupFailed = false;
    Q9Edit q9(quietHost);
    ASSERT_FALSE(q9StartupFailed);
    AEffect* effect = q9.getAeffect();
    effect->dispatcher(effect, effSetSampleRate, 0, 0, nullptr, 44100.0f);
    effect->dispatcher(effect, effMainsChanged, 0, 1, nullptr, 0.0f);
    int parent = 0;
    ASSERT_EQ(effect->dispatcher(effect, effEditOpen, 0, 0, &parent, 0.0f), 1);
    Q9Editor* editor = q9.getQ9Editor();

    std::atomic<bool> stop {false};
    std::atomic<int> blocks {0};
    std::thread audio([&] {
        std::vector<float> left(128), right(128);
        float* outputs[] = {left.data(), right.data()};
        // fetch_add gives each block its own index, so the notes and the rows chosen by block
        // change from block to block.
        while (!stop.load())
            processBlock(effect, blocks.fetch_add(1), outputs);
    });
    // At least 120 rounds run, and more if needed until the audio thread has played 200 blocks
    // alongside the clicks.
    for (int round = 0; round < 120 || blocks.load() < 200; ++round) {
        auto* window = static_cast<OffscreenBackend*>(editor->getFrame()->getBackend());
        const int* at = kPoints[round % std::size(kPoints)];
        // The button is held for three polls and then released, so a key is down across several
        // idles.
        for (int poll = 0; poll < 3; ++poll)
            window->script({at[0], at[1], kLButton});
        window->script({at[0], at[1], 0});
        // Now and then the page goes while a key is held.
        int polls = 0;
        // On every fifth round the page is rebuilt on the second poll, while the key is still
        // held.
        window->onPoll = [&](OffscreenBackend&) {
            if (++polls == 2 && round % 5 == 0)
                editor->switchView(Q9Editor::kKeyboardPage);
        };
        editor->idle();
        editor->idle();
        window = static_cast<OffscreenBackend*>(editor->getFrame()->getBackend());
        // The handler holds references to this round's polls and round, so it is removed before
        // they go out of scope.
        window->onPoll = nullptr;
        // Every 17th round the plugin is suspended and resumed while notes are still arriving.
        if (round % 17 == 0) {
            effect->dispatcher(effect, effMainsChanged, 0, 0, nullptr, 0.0f);
            effect->dispatcher(effect, effMainsChanged, 0, 1, nullptr, 0.0f);
        }
    }
    // The audio thread is stopped and joined before the checks, so no block runs after the final
    // suspend.
    stop.store(true);
    audio.join();

    // The suspend's all-notes-off reaches the page through the mailbox.
    effect->dispatcher(effect, effMainsChanged, 0, 0, nullptr, 0.0f);
    editor->idle();
    // Keyboards 0 to 2 are checked, and every key on each must read 0.
    for (int id = 0; id < 3; ++id) {
        auto* manual = static_cast<Q9Manual*>(editor->getPage()->getManual(id));
        ASSERT_NE(manual, nullptr);
        for (int i = 0; i < manual->getKeyCount(); ++i)
            EXPECT_EQ(manual->getKey(i)->getValue(), 0.0f) << "keyboard " << id << " key " << i;
    }
    effect->dispatcher(effect, effEditClose, 0, 0, nullptr, 0.0f);
    useOffscreen(false);
}

}  // namespace
