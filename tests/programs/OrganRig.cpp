#include "OrganRig.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>

#include "Q9Edit.h"
#include "Registry.h"

namespace {

AEffect* organEntry(audioMasterCallback audioMaster)
{
    Q9::startupFailed = false;
    std::unique_ptr<Q9Edit> plugin(new Q9Edit(audioMaster));
    return Q9::startupFailed ? nullptr : plugin.release()->getAeffect();
}

TestFolders makeFolders()
{
    char pattern[] = "/tmp/q9-programs-XXXXXX";
    if (!mkdtemp(pattern)) throw std::runtime_error("no temporary folder");
    TestFolders folders{pattern, std::filesystem::path(pattern) / "presets", Q9_DEFAULT_BANK_FILE};
    std::filesystem::create_directories(folders.presets);
    std::filesystem::copy_file(folders.defaultBank, folders.presets / "def.q9a");
    setenv("Q9_CONFIG_DIR", (folders.root / "config").c_str(), 1);
    OpenAppRegistryKey("Q9");
    WriteRegistryString("TonewheelDir", Q9_TONEWHEEL_DIR);
    WriteRegistryString("PresetDir", folders.presets.c_str());
    return folders;
}

}  // namespace

// Made on first use, removed when the test process ends.
struct Keeper {
    ~Keeper() { std::filesystem::remove_all(folders.root); }
    TestFolders folders = makeFolders();
};

const TestFolders& testFolders()
{
    static const Keeper keeper;
    return keeper.folders;
}

void usePresetFolder(const std::filesystem::path& folder)
{
    WriteRegistryString("PresetDir", (folder.empty() ? testFolders().presets : folder).c_str());
}

Organ::Organ(const std::string& hostProduct)
{
    testFolders();
    host.answers.product = hostProduct;
    AEffect* effect = host.adopt(organEntry);
    if (!effect) throw std::runtime_error("the organ did not start: " + host.loadError());
    q9 = static_cast<Q9*>(static_cast<AudioEffect*>(effect->object));
    host.start();
}

std::vector<VstMidiEvent> Organ::sentWithNextBlock(int frames)
{
    const std::size_t before = host.eventsFromPlugin().size();
    host.render(frames);
    const auto& all = host.eventsFromPlugin();
    return {all.begin() + static_cast<std::ptrdiff_t>(before), all.end()};
}

MidiBytes bytesOf(const VstMidiEvent& event)
{
    return {static_cast<unsigned char>(event.midiData[0]), static_cast<unsigned char>(event.midiData[1]),
            static_cast<unsigned char>(event.midiData[2])};
}

std::vector<char> fileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFileBytes(const std::filesystem::path& path, const std::vector<char>& bytes)
{
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}
