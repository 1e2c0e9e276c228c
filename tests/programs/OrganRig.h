#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "Q9.h"
#include "TestFolders.h"
#include "VstTestHost.h"

// The plug-in object built in this process through the test host, on the
// test folders' settings, started (rate set, resumed) as a host starts it.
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
