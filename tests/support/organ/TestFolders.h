#pragma once

#include <filesystem>

// What the organ of a test stands on: a settings folder of this test
// process's own that names the generated tonewheel sets of the build tree,
// and a preset folder there holding a copy of the build tree's generated
// default bank (made on first use, removed when the process ends).
struct TestFolders {
    std::filesystem::path root;
    std::filesystem::path presets;
    std::filesystem::path defaultBank;  // the generated "def.q9a"
};
const TestFolders& testFolders();

// Points "PresetDir" at folder (the test folders' presets when empty), with
// "def.q9a" as the bank to load there.
void usePresetFolder(const std::filesystem::path& folder = {});

// Makes folder the settings folder of this process and opens the organ's
// settings there.
void useSettingsFolder(const std::filesystem::path& folder);
