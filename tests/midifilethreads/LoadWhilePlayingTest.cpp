// The host's Demo Song commands on the GUI thread while the audio thread
// plays: every request meets the song whole, and nothing is left sounding.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

#include "SongPort.h"
#include "tests/support/TemporaryFolder.h"

namespace {

int keysDown(const std::vector<PlayedEvent>& events)
{
    std::map<std::pair<int, int>, bool> down;
    for (const PlayedEvent& e : events)
        if ((e.status & 0xE0) == 0x80)
            down[{e.status & 0x0F, e.data1}] = (e.status & 0xF0) == 0x90 && e.data2 > 0;
    int n = 0;
    for (const auto& [key, isDown] : down)
        n += isDown ? 1 : 0;
    return n;
}

TEST(LoadWhilePlaying, RequestsMeetTheSongWholeAndStopSilencesIt)
{
    // Our song, and a copy cut short that fails to load.
    const TemporaryFolder folder("q9-threads");
    const std::string cut = (folder.path() / "cut.mid").string();
    {
        std::ifstream in(Q9_DEMO_SONG_FILE, std::ios::binary);
        std::vector<char> head(700);
        in.read(head.data(), std::streamsize(head.size()));
        std::ofstream(cut, std::ios::binary).write(head.data(), in.gcount());
    }

    SongPort port;
    std::atomic<bool> running {true};
    std::atomic<int> blocks {0};
    std::thread audio([&] {
        while (running.load()) {
            port.block(64);
            blocks.fetch_add(1);
        }
    });
    for (int round = 0; round < 60; ++round) {
        const bool good = round % 5 != 4;
        port.load(good ? Q9_DEMO_SONG_FILE : cut);
        port.player().SetLoop(round % 2);
        port.play();
        // Let the audio side play a few blocks of each song.
        const int until = blocks.load() + 4;
        while (blocks.load() < until)
            std::this_thread::yield();
        if (round % 3 == 0)
            port.player().Stop();
        else
            port.player().AllNotesOff();
    }
    port.player().Stop();
    const int until = blocks.load() + 2;
    while (blocks.load() < until)
        std::this_thread::yield();
    running.store(false);
    audio.join();

    EXPECT_GT(port.events.size(), 0u);
    EXPECT_EQ(keysDown(port.events), 0);
}

}  // namespace
