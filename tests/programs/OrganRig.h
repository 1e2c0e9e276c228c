#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "Q9.h"
#include "VstTestHost.h"

// What every test of this folder stands on: a settings folder of its own that
// names our generated tonewheel sets and a preset folder holding a copy of
// the generated default bank (made once per test process).
struct TestFolders {
    std::filesystem::path root;
    std::filesystem::path presets;
    std::filesystem::path defaultBank;  // the generated "def.q9a"
};
const TestFolders& testFolders();

// Points "PresetDir" at folder (the test folders' presets when empty).
void usePresetFolder(const std::filesystem::path& folder = {});

// The plug-in object built in this process through the test host, started
// (rate set, resumed) as a host starts it.
struct Organ {
    explicit Organ(const std::string& hostProduct = "Test Host");

    // Renders one block and answers the MIDI events the plug-in sent with it.
    std::vector<VstMidiEvent> sentWithNextBlock(int frames = 64);

    VstTestHost host;
    Q9* q9 = nullptr;
};

// Controller, data and program bytes of one event.
struct MidiBytes {
    int status, data1, data2;
    bool operator==(const MidiBytes&) const = default;
};
MidiBytes bytesOf(const VstMidiEvent& event);

std::vector<char> fileBytes(const std::filesystem::path& path);
void writeFileBytes(const std::filesystem::path& path, const std::vector<char>& bytes);
