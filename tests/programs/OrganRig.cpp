/*
 * Starts the organ on the test host and reads back what it sends and what files hold. The
 * constructor sets the host's product answer before startOrgan, so the organ already sees it while
 * starting, and throws with the host's load error when no plug-in comes back.
 */
#include "OrganRig.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "InProcessOrgan.h"

Organ::Organ(const std::string& hostProduct)
{
    host.answers.product = hostProduct;
    q9 = startOrgan(host);
    if (!q9)
        throw std::runtime_error("the organ did not start: " + host.loadError());
}

std::vector<VstMidiEvent> Organ::sentWithNextBlock(int frames)
{
    // The host keeps events from earlier blocks, so only those past this count belong to the block
    // rendered here.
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
