// Instruments built by others, put where the host expects its plug-in: they
// load through the same wrapper, play the notes of the event queue and keep
// their state through the host's chunk calls.
#include "HostRig.h"
#include "SoundAnalysis.h"
#include "TVSTPlug.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

// The instruments keep a few small allocations of their own until the
// process ends; they are not ours to find.
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions()
{
    return "leak:amsynth_vst.so\nleak:Q9.001\nleak:libgtk\nleak:libglib\nleak:libfontconfig\n";
}

namespace fs = std::filesystem;

namespace {

constexpr float kRate = 44100.0f;
constexpr int kBlock = 224;

struct Instrument {
    const char* name;
    const char* library;
    int note;
    double low, high;  // where its fundamental may lie
    // Asked for its editor rectangle without a display, it ends the process.
    bool needsDisplay;
    // A plucked string's delay line is a whole number of samples long, which
    // puts its tone off by tens of cents at some notes.
    double centsOff;
    // Its editor as the host sees it: a plug-in without one gets 200 by 20.
    bool hasEditor;
    int editorWidth, editorHeight;
};

bool skipWithoutDisplay(const Instrument& instrument)
{
    return instrument.needsDisplay && !std::getenv("DISPLAY");
}

// The instrument as "Q9.001" in a folder of its own under the build tree.
// It stays loaded after the host frees it, as GTK-based ones cannot be
// unloaded cleanly; so the file stays too, for the leak checker to name.
class InstalledInstrument {
public:
    explicit InstalledInstrument(const Instrument& instrument)
    {
        const fs::path folder = fs::path(Q9_TEST_SCRATCH_DIR) / instrument.name;
        const fs::path home = folder / "home";
        fs::create_directories(home / "data");
        fs::create_directories(home / "config");
        setenv("HOME", home.c_str(), 1);
        setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
        path_ = (folder / "Q9.001").string();
        // Tests of other processes may have the copy loaded: a new copy
        // takes its place whole, by a rename, so that their mapping keeps
        // the file it was made of instead of reading one being written.
        if (!dlopen(path_.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD)) {
            const std::string written = path_ + "." + std::to_string(getpid());
            fs::copy_file(instrument.library, written, fs::copy_options::overwrite_existing);
            fs::rename(written, path_);
        }
        kept_ = dlopen(path_.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    }
    ~InstalledInstrument()
    {
        if (kept_)
            dlclose(kept_);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
    void* kept_ = nullptr;
};

// Blocks as the audio port renders them: the queue flushed, then the
// accumulating process into cleared outputs. The first output.
std::vector<float> render(IVSTPlug& plug, int blocks)
{
    std::vector<float> left(kBlock), right(kBlock), sound;
    float* outputs[] = {left.data(), right.data()};
    float* inputs[] = {right.data(), right.data()};
    for (int b = 0; b < blocks; ++b) {
        std::fill(left.begin(), left.end(), 0.0f);
        std::fill(right.begin(), right.end(), 0.0f);
        plug.FlushEvents();
        plug.Process(inputs, outputs, kBlock);
        plug.EndBlock();
        sound.insert(sound.end(), left.begin(), left.end());
    }
    return sound;
}

class ThirdParty : public testing::TestWithParam<Instrument> { };

TEST_P(ThirdParty, ShowsItsEditorSizeAndPlaysQueuedNotesAtTheirPitch)
{
    const Instrument& instrument = GetParam();
    if (!fs::exists(instrument.library))
        GTEST_SKIP() << instrument.library << " is not installed";
    if (skipWithoutDisplay(instrument))
        GTEST_SKIP() << "runs under xvfb-run";
    InstalledInstrument installed(instrument);
    RecordingOwner owner;
    IVSTPlug* plug = TVSTPlug::Create(&owner, installed.path(), nullptr);
    ASSERT_TRUE(plug->IsLoaded());
    EXPECT_EQ(plug->HasEditor(), instrument.hasEditor);
    ERect* rect = nullptr;
    ASSERT_EQ(plug->EditGetRect(&rect), 1);
    EXPECT_EQ(rect->right - rect->left, instrument.editorWidth);
    EXPECT_EQ(rect->bottom - rect->top, instrument.editorHeight);
    plug->SetSampleRate(kRate);
    plug->Resume();
    const std::vector<float> before = render(*plug, 20);
    plug->QueueMidiEvent(1, 0, instrument.note, 100);
    render(*plug, 20);  // past the attack
    const std::vector<float> held = render(*plug, 40);
    plug->QueueMidiEvent(0, 0, instrument.note, 0);
    render(*plug, 4);
    plug->Suspend();
    plug->Destroy();

    EXPECT_TRUE(sound::allFinite(held));
    EXPECT_LT(sound::rms(before), 1e-4);
    EXPECT_GT(sound::rms(held), 1e-3);
    const double expected = 440.0 * std::pow(2.0, (instrument.note - 69) / 12.0);
    const double pitch = sound::peakFrequency(held, kRate, instrument.low, instrument.high);
    EXPECT_NEAR(sound::cents(pitch, expected), 0.0, instrument.centsOff) << pitch << " Hz";
}

INSTANTIATE_TEST_SUITE_P(Host, ThirdParty,
    testing::Values(Instrument {"amsynth", "/usr/lib/vst/amsynth_vst.so", 57, 150.0, 300.0, true, 15.0, true, 600, 400},
        Instrument {"Kars", "/usr/lib/vst/Kars-vst.so", 69, 300.0, 600.0, false, 40.0, false, 200, 20}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ThirdParty, ChunkSurvivesTheRoundTrip)
{
    const Instrument amsynth {"amsynth", "/usr/lib/vst/amsynth_vst.so", 57, 0, 0, true, 0, true, 600, 400};
    if (!fs::exists(amsynth.library))
        GTEST_SKIP() << amsynth.library << " is not installed";
    if (skipWithoutDisplay(amsynth))
        GTEST_SKIP() << "runs under xvfb-run";
    InstalledInstrument installed(amsynth);
    IVSTPlug* plug = TVSTPlug::Create(nullptr, installed.path(), nullptr);
    ASSERT_TRUE(plug->IsLoaded());
    auto chunk = [&] {
        void* data = nullptr;
        const int size = plug->GetChunk(&data, false);
        return data && size > 0 ? std::string(static_cast<char*>(data), static_cast<std::size_t>(size)) : std::string();
    };
    auto parameters = [&] {
        std::vector<float> values;
        for (int i = 0; i < 41; ++i)
            values.push_back(plug->GetParameter(i));
        return values;
    };
    const std::string original = chunk();
    const std::vector<float> sound = parameters();
    ASSERT_FALSE(original.empty());
    // It reads its own chunk's empty preset name from the next line, the
    // first parameter's; the test changes others.
    plug->SetParameter(10, sound[10] > 0.5f ? 0.1f : 0.9f);
    plug->SetParameter(20, sound[20] > 0.5f ? 0.2f : 0.8f);
    EXPECT_NE(chunk(), original);
    EXPECT_NE(parameters(), sound);
    std::string restore = original;
    plug->SetChunk(restore.data(), static_cast<int>(restore.size()), false);
    EXPECT_EQ(parameters(), sound);
    plug->Destroy();
}

}  // namespace
