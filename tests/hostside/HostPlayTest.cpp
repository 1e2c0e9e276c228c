// hostplay as a user runs it: an instrument through the host's wrapper and
// event queue into a WAV file that holds the chord that was asked for.
#include "SoundAnalysis.h"
#include "TemporaryFolder.h"
#include "WavFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr double kRate = 44100.0;

// The left channel of hostplay's WAV; empty when it cannot be read.
std::vector<float> readLeft(const fs::path& path)
{
    const auto recorded = sound::readWav(path.string());
    return recorded ? recorded->channel(0) : std::vector<float> {};
}

double frequency(int note)
{
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

struct Played {
    int exitCode;
    std::string out;
    std::vector<float> left;
};

// thirdParty: the instrument keeps allocations of its own to the end, which
// the leak checker of a sanitizer build cannot name once it is unloaded.
Played hostplay(const std::string& arguments, bool thirdParty = false)
{
    TemporaryFolder folder("q9-hostplay");
    const fs::path wav = folder.path() / "capture.wav", out = folder.path() / "out";
    fs::create_directories(folder.path() / "home");
    const std::string command = "cd '" + folder.path().string() + "' && HOME='" + (folder.path() / "home").string() +
        "' Q9_MSGBOX=stderr " + (thirdParty ? "ASAN_OPTIONS=detect_leaks=0 " : "") + "'" + Q9_HOSTPLAY + "' --out '" +
        wav.string() + "' " + arguments + " > '" + out.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream text(out);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1,
        {std::istreambuf_iterator<char>(text), std::istreambuf_iterator<char>()}, readLeft(wav)};
}

// The strongest tone within 40 cents of the note: the organ's rotary
// speaker spreads each pitch into sidebands a few hertz apart.
double noteAmplitude(std::span<const float> sound, int note)
{
    double strongest = 0.0;
    for (int cents = -40; cents <= 40; cents += 10)
        strongest =
            std::max(strongest, sound::toneAmplitude(sound, frequency(note) * std::pow(2.0, cents / 1200.0), kRate));
    return strongest;
}

// Each note of the chord sounds, well above notes a whole tone or more away.
void expectChord(const std::vector<float>& sound, const std::vector<int>& chord, const std::vector<int>& absent)
{
    ASSERT_GT(sound.size(), kRate);
    const std::span<const float> held(sound.data() + sound.size() / 2, sound.size() / 2);
    double weakest = 1e9, strongestAbsent = 0.0;
    for (int note : chord)
        weakest = std::min(weakest, noteAmplitude(held, note));
    for (int note : absent)
        strongestAbsent = std::max(strongestAbsent, noteAmplitude(held, note));
    EXPECT_GT(weakest, 1e-3);
    EXPECT_GT(weakest, 5.0 * strongestAbsent) << weakest << " against " << strongestAbsent;
}

TEST(HostPlay, TheOrganPlaysTheChord)
{
    const Played played = hostplay("--notes 60,64,67 --seconds 2 '" + std::string(Q9_PLUGIN_LIBRARY) + "'");
    ASSERT_EQ(played.exitCode, 0) << played.out;
    EXPECT_NE(played.out.find("88200 frames at 44100 Hz"), std::string::npos) << played.out;
    expectChord(played.left, {60, 64, 67}, {58, 62, 70});
}

TEST(HostPlay, ShowsAThirdPartyEditorAndPlaysTheChord)
{
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "runs under xvfb-run";
    if (!fs::exists("/usr/lib/vst/amsynth_vst.so"))
        GTEST_SKIP() << "amsynth is not installed";
    const Played played = hostplay("--editor --notes 60,64,67 --seconds 1.5 /usr/lib/vst/amsynth_vst.so", true);
    ASSERT_EQ(played.exitCode, 0) << played.out;
    EXPECT_NE(played.out.find("editor 600 x 400, embedded in the frame"), std::string::npos) << played.out;
    expectChord(played.left, {60, 64, 67}, {58, 62, 70});
}

TEST(HostPlay, RefusesWhatItCannotPlay)
{
    EXPECT_EQ(hostplay("--notes 60,x /usr/lib/vst/Kars-vst.so").exitCode, 2);
    EXPECT_EQ(hostplay("--seconds -1 /usr/lib/vst/Kars-vst.so").exitCode, 2);
    const Played missing = hostplay("/nonexistent/plug.so");
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.out.find("plug.so not found !"), std::string::npos) << missing.out;
    EXPECT_NE(missing.out.find("gave no plug-in"), std::string::npos) << missing.out;
}

}  // namespace
