/*
 * Maps port type codes to the names stored under "AudioPort" and to the maker slots that device
 * ports register, then builds ports from them. CreateAudioPort resolves a restored type,
 * substitutes one fallback when the type is unavailable, makes the port, connects it to the rate
 * factor and enables channels 1 and 2; StoreAudioPortType writes the name back.
 */
#include "AudioPortFactory.h"

#include "TNoAudio.h"
#include "src/base/Factory.h"
#include "src/base/MessageBox.h"
#include "src/base/Registry.h"

#include <cstring>

namespace {

// Indexed by port type code.
const char* const kPortTypeNames[] = {
    "",
    "ForgeBoard",
    "AudioWerk",
    "MultiMedia",
    "ActiveMovie",
    "MacAudio",
    "",
    "MacDTDM",
    "ASIO",
    "MacMAS",
};
constexpr int kPortTypes = int(sizeof kPortTypeNames / sizeof kPortTypeNames[0]);

// The order in which a stored name is recognised.
const int kRestoreOrder[] = {
    kActiveMoviePort, kForgeBoardPort, kAudioWerkPort, kMacDtdmPort, kMacMasPort, kAsioPort, kMacAudioPort, kWavePort};

TMessage WavePortMessage("Error setting up MultiMedia audioport!");
TMessage AsioPortMessage(
    "ASIO drivers folder cannot be found in the Orvex Q9 folder anymore! No ASIO card support available now...");
TMessage LastPortMessage("Cannot open last used Audioport!");

TAudioPortMaker waveMaker;
TAudioPortMaker asioMaker;

// Only the wave and ASIO types have a slot; every other type yields null and so is never
// available.
TAudioPortMaker* MakerOf(int type)
{
    return type == kWavePort ? &waveMaker : type == kAsioPort ? &asioMaker : nullptr;
}

int RestoredType()
{
    const TStr stored = ReadRegistryString("AudioPort", "");
    // A stored name matching none of these restores the silent port.
    for (int type : kRestoreOrder)
        if (std::strcmp(stored.Text(), kPortTypeNames[type]) == 0)
            return type;
    return kSilentPort;
}

int CurrentType()
{
    IAudioInOut* current = GetCurrentAudioPort();
    return current ? current->GetPortType() : kSilentPort;
}

void ReportUnavailable(int type)
{
    ShowMessage(type == kWavePort ? WavePortMessage : type == kAsioPort ? AsioPortMessage : LastPortMessage, 0);
}

// The silent port needs no maker and sets the document's rate to 44100 Hz; a made object that is
// not an audio port is destroyed and null is returned.
IAudioInOut* MakePort(int type, IAudioEnsemble* ensemble)
{
    if (type == kSilentPort) {
        IAudioInOut* port = NewNoAudio(ensemble);
        if (ensemble)
            ensemble->SetSampleRate(44100.0f);
        return port;
    }
    const TAudioPortMaker* maker = MakerOf(type);
    if (!maker || !maker->make)
        return nullptr;
    IBase* made = maker->make(ensemble);
    IAudioInOut* port = FromBaseCast<IAudioInOut>(made);
    if (made && !port)
        made->Destroy();
    return port;
}

}  // namespace

void SetAudioPortMaker(int type, TAudioPortMaker maker)
{
    if (TAudioPortMaker* slot = MakerOf(type))
        *slot = maker;
}

int IsAudioPortAvailable(int type)
{
    if (type == kSilentPort)
        return 1;
    const TAudioPortMaker* maker = MakerOf(type);
    if (!maker)
        return 0;
    // The current port's type counts as available without probing its maker.
    return CurrentType() == type || (maker->available && maker->available());
}

IAudioInOut* CreateAudioPort(int type, IAudioEnsemble* ensemble)
{
    if (type == kRestoredPort)
        type = RestoredType();
    if (type == kNoPort)
        return nullptr;
    if (!IsAudioPortAvailable(type)) {
        ReportUnavailable(type);
        // The substitute is not checked: if ASIO is unavailable and no wave maker was registered,
        // MakePort returns null.
        type = type == kWavePort ? kSilentPort : kWavePort;
    }
    IAudioInOut* port = MakePort(type, ensemble);
    if (!port)
        return nullptr;
    if (ensemble)
        ensemble->ConnectRateFactor(port);
    for (int channel = 1; channel <= 2; ++channel) {
        port->EnableOutputChannel(channel);
        port->EnableInputChannel(channel);
    }
    return port;
}

void StoreAudioPortType(int type)
{
    // Rejects out-of-range codes and type 6; type 0 fails the first test.
    if (type < 1 || type >= kPortTypes || type == kNoPort)
        return;
    const RegistryBatch together;
    DeleteRegistryValue("AudioPort");
    WriteRegistryString("AudioPort", kPortTypeNames[type]);
}
