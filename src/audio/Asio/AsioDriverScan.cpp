/*
 * Finds the ASIO drivers and decides, once per probe, whether the ASIO port is offered.
 * IsAsioAvailable caches the driver count from ScanDrivers, guarded by a crash mark and a registry
 * switch, and RegisterAsioPort hands that check and the port maker to the factory. ForgetAsioProbe
 * clears the cache so the next check scans again.
 */
#include "AsioDriverScan.h"

#include "IASIO.h"
#include "platform/jack/AsioDriver.h"
#include "platform/jack/JackLibrary.h"
#include "src/audio/AudioPortFactory.h"
#include "src/base/CrashMark.h"
#include "src/base/MessageBox.h"
#include "src/base/OutOfMemory.h"
#include "src/base/Registry.h"

#include <memory>
#include <new>

namespace {

const char* const kGenericDrivers[] = {
    "ASIO DirectX Full Duplex Driver",
    "ASIO DirectX Driver",
    "ASIO Multimedia Driver",
};

TMessage RetryMessage("ASIO initialisation failed last time.\n\nDo you want to try again?");

bool Generic(const std::string& name)
{
    for (const char* generic : kGenericDrivers)
        if (name == generic)
            return true;
    return false;
}

bool probed = false;
int probedCount = 0;

IBase* MakeAsio(IAudioEnsemble* ensemble)
{
    return NewASIO(ensemble);
}

}  // namespace

TDriverScan ScanDrivers()
{
    TDriverScan scan;
    // Servers besides the default one that the JACK library looks for.
    asio::Jack().SetServers(ReadRegistryString("ASIO JackServers", "").Text());
    // One zeroed block is cut into kMaxDrivers name slots; if the allocation fails, the scan comes
    // back empty with answered false.
    std::unique_ptr<char[]> block(new (std::nothrow) char[asio::kMaxDrivers * asio::kNameBytes]());
    if (!block) {
        ReportOutOfMemory();
        return scan;
    }
    char* names[asio::kMaxDrivers];
    for (int i = 0; i < asio::kMaxDrivers; ++i)
        names[i] = block.get() + i * asio::kNameBytes;
    long count = 0;
    scan.answered = asio::Library().Enumerate(names, &count) == 1;
    for (long i = 0; i < count && i < asio::kMaxDrivers; ++i) {
        // The last byte is forced to 0, so a name that fills its slot still ends.
        names[i][asio::kNameBytes - 1] = 0;
        if (!Generic(names[i]))
            scan.names.emplace_back(names[i]);
    }
    return scan;
}

int IsAsioAvailable()
{
    if (probed)
        return probedCount > 0;
    probed = true;
    CrashMark mark("ASIOInit");
    // Refusing the retry, or an "ASIOInit" value of 2, leaves probed set with a count of 0, so
    // every later call answers 0 until ForgetAsioProbe.
    if (mark.Crashed() && ShowMessage(RetryMessage, 2) != 2)
        return 0;
    if (ReadRegistryInt("ASIOInit", 0) == 2)
        return 0;
    mark.Set();
    probedCount = int(ScanDrivers().names.size());
    mark.Clear();
    return probedCount > 0;
}

void RegisterAsioPort()
{
    SetAudioPortMaker(kAsioPort, {IsAsioAvailable, MakeAsio});
}

void ForgetAsioProbe()
{
    probed = false;
    probedCount = 0;
}
