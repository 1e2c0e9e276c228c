// Real songs play to their end: those of a folder named by Q9_MIDI_FILES
// (the setup script installs a package of game music), and ours always.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "SongFiles.h"

namespace {

// An hour of audio: far beyond any of these songs.
constexpr std::int64_t kLongest = 48000LL * 3600;

void playToItsEnd(const std::string& path)
{
    SongPort port;
    ASSERT_TRUE(port.load(path)) << path;
    port.play();
    port.playToEnd(kLongest, 512);
    EXPECT_FALSE(port.playing()) << path << " did not end";
    EXPECT_EQ(soundingNotes(port.events), 0) << path;

    // Stopped half way, nothing is left sounding either.
    port.events.clear();
    port.play();
    port.playToEnd(port.frames() / 2, 512);
    port.player().Stop();
    port.block(512);
    EXPECT_EQ(soundingNotes(port.events), 0) << path << " after Stop";
}

TEST(RealFiles, OurDemoSongPlaysToItsEnd)
{
    playToItsEnd(Q9_DEMO_SONG_FILE);
}

TEST(RealFiles, EveryFileOfTheFolderPlaysToItsEnd)
{
    const char* folder = std::getenv("Q9_MIDI_FILES");
    if (!folder || !*folder)
        GTEST_SKIP() << "Q9_MIDI_FILES names no folder of MIDI files";
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::string extension = entry.path().extension().string();
        std::transform(extension.begin(), extension.end(), extension.begin(), ::tolower);
        if (entry.is_regular_file() && (extension == ".mid" || extension == ".midi" || extension == ".kar"))
            files.push_back(entry.path().string());
    }
    if (files.empty())
        GTEST_SKIP() << folder << " holds no MIDI files";
    for (const std::string& file : files)
        playToItsEnd(file);
}

}  // namespace
