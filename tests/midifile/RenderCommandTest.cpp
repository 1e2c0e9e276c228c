// The render command as a new user tries it: our song through the organ into
// a WAV file, as long as the generator says and ending in silence; a cut copy
// gives its message and nothing hangs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "SongFiles.h"
#include "SoundAnalysis.h"
#include "WavFile.h"

namespace {

struct Outcome {
    int status;
    std::string output;
};

// Runs a command line with messages on standard error, which it collects.
Outcome run(const std::string& command)
{
    Outcome result {-1, {}};
    FILE* pipe = popen(("Q9_MSGBOX=stderr " + command + " 2>&1").c_str(), "r");
    if (!pipe)
        return result;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe))
        result.output += buffer;
    result.status = pclose(pipe);
    return result;
}

std::string quoted(const std::string& path)
{
    return "'" + path + "'";
}

// The seconds a tool printed after "PATH: ".
double printedSeconds(const Outcome& r)
{
    const auto colon = r.output.rfind(": ");
    return colon == std::string::npos ? -1.0 : std::atof(r.output.c_str() + colon + 2);
}

TEST(RenderCommand, OurSongPlaysForItsLengthAndEndsInSilence)
{
    const std::string song = writeSong("demo.mid", {});
    const Outcome composed = run(quoted(Q9_DEMOSONG_TOOL) + " " + quoted(song));
    ASSERT_EQ(composed.status, 0) << composed.output;
    const double seconds = printedSeconds(composed);
    ASSERT_GT(seconds, 60.0) << composed.output;

    const std::string wav = song + ".wav";
    const Outcome rendered = run(quoted(Q9_MIDIRENDER_TOOL) + " " + quoted(song) + " " + quoted(wav));
    ASSERT_EQ(rendered.status, 0) << rendered.output;
    const auto recorded = sound::readWav(wav);
    ASSERT_TRUE(recorded);
    const int rate = recorded->sampleRate;
    ASSERT_EQ(rate, 48000);
    const std::vector<float> left = recorded->channel(0);
    EXPECT_NEAR(double(left.size()) / rate, seconds, seconds * 0.01);
    // The organ plays through the song, and the last half second is silent.
    const auto levels = sound::envelope(left, std::size_t(rate));
    ASSERT_GT(levels.size(), 10u);
    for (std::size_t s = 0; s + 3 < levels.size(); ++s)
        EXPECT_GT(levels[s], 0.01) << "second " << s;
    const std::span<const float> all(left);
    EXPECT_LT(sound::rms(all.last(std::size_t(rate / 2))), 1e-4);
    EXPECT_TRUE(sound::allFinite(all));
}

TEST(RenderCommand, ACutCopyGivesItsMessage)
{
    std::ifstream in(Q9_DEMO_SONG_FILE, std::ios::binary);
    smf::Bytes head(500);
    in.read(reinterpret_cast<char*>(head.data()), 500);
    ASSERT_EQ(in.gcount(), 500);
    const std::string cut = writeSong("cut.mid", head);
    const Outcome rendered = run(quoted(Q9_MIDIRENDER_TOOL) + " " + quoted(cut) + " " + quoted(cut + ".wav"));
    EXPECT_NE(rendered.status, 0);
    EXPECT_NE(rendered.output.find("Error while reading midi file " + cut + ":"), std::string::npos) << rendered.output;
}

}  // namespace
