#pragma once

#include <memory>
#include <string>
#include <vector>

#include "MessageSink.h"
#include "Q9.h"
#include "ScriptedFileDialogs.h"
#include "SetBytes.h"
#include "TemporaryFolder.h"

// Builds the plug-in object as a host would, in a folder of its own: its
// own settings, recorded messages and scripted file dialogs.
class SandboxedOrganRig {
public:
    SandboxedOrganRig();

    // A path inside the rig's folder.
    std::string path(const std::string& relative) const;
    // Writes a file (making its folders).
    void put(const std::string& relative, const setbytes::Bytes& bytes) const;
    // The shipped clean set with another id and name.
    static setbytes::Bytes set(int32_t id, const std::string& name);

    // Points "TonewheelDir" at a folder of the rig.
    void useTonewheelDir(const std::string& relative) const;
    // A new plug-in object; `failed` tells whether its construction failed.
    std::unique_ptr<Q9> start(bool& failed);

    // The recorded messages whose text begins with `start`.
    std::vector<msgbox::Shown> messages(const std::string& start) const;

    ScriptedFileDialogs dialogs;

private:
    TemporaryFolder root {"q9-tonewheels"};
};
