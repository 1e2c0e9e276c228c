/*
 * Builds the plug-in in process: newOrgan reports the startup flag, organEntry hands the host an
 * effect or null, and startOrgan starts only what was adopted.
 */
#include "InProcessOrgan.h"

#include "Q9Edit.h"
#include "TestFolders.h"

namespace {

AEffect* organEntry(audioMasterCallback audioMaster)
{
    bool failed = false;
    std::unique_ptr<Q9> organ = newOrgan(audioMaster, failed);
    return failed ? nullptr : organ.release()->getAeffect();
}

}  // namespace

std::unique_ptr<Q9> newOrgan(audioMasterCallback audioMaster, bool& failed)
{
    // Cleared first, so a failure left by an earlier organ is not read as this one's.
    q9StartupFailed = false;
    auto organ = std::make_unique<Q9Edit>(audioMaster);
    failed = q9StartupFailed;
    return organ;
}

Q9* adoptOrgan(VstTestHost& host)
{
    testFolders();
    AEffect* effect = host.adopt(organEntry);
    return effect ? static_cast<Q9*>(static_cast<AudioEffect*>(effect->object)) : nullptr;
}

Q9* startOrgan(VstTestHost& host, float sampleRate, VstInt32 blockSize)
{
    Q9* organ = adoptOrgan(host);
    if (organ)
        host.start(sampleRate, blockSize);
    return organ;
}
