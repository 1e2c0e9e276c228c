/*
 * Supplies the standalone host's part makers and registers its audio ports. Each maker lambda
 * forwards to the matching concrete Create call. The two poll posters let the ports schedule their
 * GUI-side polls after a delay, through static GuiCall objects.
 */
#include "HostParts.h"

#include "AppEntries.h"
#include "TEnsembleClock.h"
#include "TEnsembleMidi.h"
#include "TEnsemblePlayer.h"
#include "TVSTPlug.h"
#include "TVSTWnd.h"
#include "pc/audio/MultiMedia/TMultiMedia.h"
#include "platform/framework/GuiCall.h"
#include "src/audio/Asio/IASIO.h"

namespace {

// Made before any thread can post: it is constant-initialised.
framework::GuiCall asioPoll(&AsioGuiPoll);
framework::GuiCall wavePoll(&WaveGuiPoll);

void PostAsioPoll(int delayMs)
{
    asioPoll.Post(delayMs);
}

void PostWavePoll(int delayMs)
{
    wavePoll.Post(delayMs);
}

}  // namespace

KEnsembleParts HostParts()
{
    KEnsembleParts parts;
    parts.makePlugIn = [](IVSTPlugOwner* owner) {
        return TVSTPlug::Create(owner, PlugInLibraryPath(), &TVSTWnd::Create);
    };
    // The driver and player makers dereference the document, so they must be given a non-null one.
    parts.makeMidiDriver = [](KEnsemble* document) -> IEnsembleMidi* { return TEnsembleMidi::Create(*document); };
    parts.makePlayer = [](KEnsemble* document) -> IEnsemblePlayer* { return TEnsemblePlayer::Create(*document); };
    parts.makeClock = []() -> IEnsembleClock* { return TEnsembleClock::Create(); };
    return parts;
}

void RegisterHostPorts()
{
    RegisterWavePort();
    RegisterAsioPort();
    // Each poster forwards a delay in milliseconds to its own GuiCall.
    SetAsioGuiPoster(&PostAsioPoll);
    SetWaveGuiPoster(&PostWavePoll);
}
