// The data the plug-in ships with, found as installed: beside the real file
// of the library, also when a host reaches it through a link (how many users
// and distributions install plug-ins) or when the settings name a folder
// that has gone.
#include "Registry.h"
#include "SettingsSandbox.h"
#include "TemporaryFolder.h"
#include "VstTestHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

struct LinkCase {
    const char* what;
    bool relative;  // the link names its target from its own folder
};

TEST(InstalledData, ALinkedLibraryFindsTheSetsAndTheBankBesideTheRealFile)
{
    for (const LinkCase& c : {LinkCase {"absolute link", false}, LinkCase {"relative link", true}}) {
        SCOPED_TRACE(c.what);
        const TemporaryFolder root("q9-link");
        // Settings of its own: no folder remembered from an earlier run.
        const SettingsSandbox settings("q9-link-settings");
        const fs::path plugins = root.path() / "plugins";
        fs::create_directories(plugins);
        const fs::path real = fs::canonical(Q9_PLUGIN_PATH);
        fs::create_symlink(c.relative ? fs::relative(real, plugins) : real, plugins / "Q9.so");

        VstTestHost host;
        ASSERT_NE(host.load((plugins / "Q9.so").string()), nullptr) << host.loadError();
        host.start(48000.0f, 512);
        // The bank's first program, not the registration the organ falls
        // back to without it.
        EXPECT_EQ(host.text(effGetProgramNameIndexed, 0), "Jazz Trio");
        host.noteOn(0, 69, 100);
        float peak = 0.0f;
        for (int block = 0; block < 10; ++block)
            for (const float sample : host.render(512).left)
                peak = std::max(peak, std::abs(sample));
        EXPECT_GT(peak, 0.01f);
    }
}

// A preset folder in the settings that was moved away: the bank beside the
// library is played, no one is asked to locate it.
TEST(InstalledData, AMovedPresetFolderFallsBackToTheBankBesideTheLibrary)
{
    const SettingsSandbox settings("q9-presets");
    WriteRegistryString("PresetDir", "/nowhere/moved away");
    VstTestHost host;
    ASSERT_NE(host.load(Q9_PLUGIN_PATH), nullptr) << host.loadError();
    host.start(48000.0f, 512);
    EXPECT_EQ(host.text(effGetProgramNameIndexed, 0), "Jazz Trio");
}

}  // namespace
