// Our interface records, in our own host, drive an instrument built by
// others against the same binary interface: if a field or code were off,
// it would not answer or not sound.
#include "TemporaryFolder.h"
#include "VstTestHost.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

// The instrument keeps a few small allocations of its own until the process
// ends; they are not ours to find. The leak checker asks for this list.
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions()
{
    return "leak:amsynth_vst.so\n";
}

namespace {

constexpr char kThirdPartyInstrument[] = "/usr/lib/vst/amsynth_vst.so";

TEST(ThirdPartyPlugin, LoadsAnswersAndSounds)
{
    if (!std::filesystem::exists(kThirdPartyInstrument))
        GTEST_SKIP() << kThirdPartyInstrument << " is not installed";
    // It keeps files of its own in the user's home; give it one to spoil.
    const TemporaryFolder made("q9-third-party-home");
    const std::filesystem::path& home = made.path();
    std::filesystem::create_directories(home / "data");
    std::filesystem::create_directories(home / "config");
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);

    VstTestHost host;
    AEffect* effect = host.load(kThirdPartyInstrument, true);
    ASSERT_NE(effect, nullptr) << host.loadError();
    EXPECT_EQ(effect->magic, kEffectMagic);
    EXPECT_TRUE(effect->flags & effFlagsIsSynth);
    EXPECT_TRUE(effect->flags & effFlagsCanReplacing);
    EXPECT_GE(effect->numOutputs, 2);
    EXPECT_GT(effect->numParams, 0);

    host.start(44100.0f, 512);
    EXPECT_EQ(host.dispatch(effGetPlugCategory), kPlugCategSynth);
    EXPECT_FALSE(host.text(effGetEffectName).empty());
    EXPECT_FALSE(host.text(effGetParamName, 0).empty());

    const StereoBuffer before = host.render(512);
    host.noteOn(0, 57, 100, 0);
    host.noteOn(0, 64, 100, 100);
    double loudest = 0.0;
    for (int block = 0; block < 20; ++block) {
        const StereoBuffer sound = host.render(512);
        ASSERT_TRUE(sound.allFinite());
        loudest = std::max(loudest, sound.rms());
    }
    EXPECT_LT(before.rms(), 1e-4);
    EXPECT_GT(loudest, 1e-3);
}

}  // namespace
