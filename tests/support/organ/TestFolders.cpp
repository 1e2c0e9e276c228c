/*
 * Builds one temporary root per process, copies the default bank into its presets folder, and
 * writes the tonewheel and preset folders into settings kept under root/config.
 */
#include "TestFolders.h"

#include <cstdlib>

#include "Registry.h"
#include "TemporaryFolder.h"

namespace {

TestFolders makeFolders(const std::filesystem::path& root)
{
    TestFolders folders {root, root / "presets", Q9_DEFAULT_BANK_FILE};
    std::filesystem::create_directories(folders.presets);
    std::filesystem::copy_file(folders.defaultBank, folders.presets / "def.q9a");
    // Comes before the writes below, so they land in this process's settings folder.
    useSettingsFolder(root / "config");
    WriteRegistryString("TonewheelDir", Q9_TONEWHEEL_DIR);
    WriteRegistryString("PresetDir", folders.presets.c_str());
    return folders;
}

// Made on first use, removed when the test process ends.
struct Keeper {
    TemporaryFolder folder {"q9-organ"};
    TestFolders folders = makeFolders(folder.path());
};

}  // namespace

const TestFolders& testFolders()
{
    // Built once on the first call, so makeFolders runs once per process whichever test asks
    // first.
    static const Keeper keeper;
    return keeper.folders;
}

void usePresetFolder(const std::filesystem::path& folder)
{
    WriteRegistryString("PresetDir", (folder.empty() ? testFolders().presets : folder).c_str());
    DeleteRegistryValue("DefaultBank");
}

void useSettingsFolder(const std::filesystem::path& folder)
{
    setenv("Q9_CONFIG_DIR", folder.c_str(), 1);
    OpenAppRegistryKey("Q9");
}
