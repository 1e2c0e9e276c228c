/*
 * Gives each plug-in object a temporary folder of its own. The constructor points the settings
 * folder inside it and switches message boxes to recording. put writes files into the folder,
 * useTonewheelDir writes the "TonewheelDir" registry string, and start builds the plug-in against
 * a host callback that answers everything with 0. Callers such as the loader test call put and
 * useTonewheelDir before start.
 */
#include "SandboxedOrganRig.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "InProcessOrgan.h"
#include "Registry.h"
#include "ShippedSets.h"
#include "TestFolders.h"

namespace {

// Host callback that answers every opcode with 0.
VstIntPtr silentHost(AEffect*, VstInt32, VstInt32, VstIntPtr, void*, float)
{
    return 0;
}

}  // namespace

SandboxedOrganRig::SandboxedOrganRig()
{
    useSettingsFolder(path("config"));
    msgbox::Use(msgbox::Backend::Record);
    msgbox::ClearRecorded();
}

std::string SandboxedOrganRig::path(const std::string& relative) const
{
    return (root.path() / relative).string();
}

void SandboxedOrganRig::put(const std::string& relative, const setbytes::Bytes& bytes) const
{
    std::filesystem::create_directories(std::filesystem::path(path(relative)).parent_path());
    std::ofstream(path(relative), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

setbytes::Bytes SandboxedOrganRig::set(int32_t id, const std::string& name)
{
    // The first shipped set is read once and kept for all later calls; each call returns a renamed
    // copy of it.
    static const setbytes::Bytes clean = shipped::fileBytes(shipped::setFiles().front());
    return setbytes::renamed(clean, id, name);
}

void SandboxedOrganRig::useTonewheelDir(const std::string& relative) const
{
    WriteRegistryString("TonewheelDir", path(relative).c_str());
}

std::unique_ptr<Q9> SandboxedOrganRig::start(bool& failed)
{
    return newOrgan(silentHost, failed);
}

std::vector<msgbox::Shown> SandboxedOrganRig::messages(const std::string& start) const
{
    std::vector<msgbox::Shown> found;
    // rfind starting at position 0 can only match at the very start, so this is a prefix test.
    for (const msgbox::Shown& shown : msgbox::Recorded())
        if (shown.text.rfind(start, 0) == 0)
            found.push_back(shown);
    return found;
}
