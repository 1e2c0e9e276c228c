/*
 * Builds the demo-song player with this object as its peer and answers the player's calls. Its
 * events go into the document's dispatch, its tempo goes to the current audio port, and its play
 * questions go to the host.
 */
#include "TEnsemblePlayer.h"

#include "IHost.h"
#include "KEnsemble.h"
#include "src/base/OutOfMemory.h"

#include <new>

TEnsemblePlayer* TEnsemblePlayer::Create(KEnsemble& document)
{
    auto* player = new (std::nothrow) TEnsemblePlayer(document);
    if (!player) {
        ReportOutOfMemory();
        return nullptr;
    }
    player->player_.Reset(IMFPlayer::FromBase(IMFPlayer::New(player)));
    if (!player->player_.Get()) {
        delete player;
        return nullptr;
    }
    return player;
}

void TEnsemblePlayer::DispatchMidi(int type, int channel, int data1, int data2)
{
    document_.DispatchMidi(type, channel, data1, data2);
}

// From the port's own block: the port is there while it renders.
void TEnsemblePlayer::SetTempo(float bpm)
{
    if (IAudioInOut* port = document_.GetAudioPort())
        port->SetTempo(bpm);
}

int TEnsemblePlayer::IsMidiFilePlaying()
{
    // Without an owner the player is told that nothing is playing or loaded.
    IHost* host = document_.GetOwner();
    return host ? host->IsMidiFilePlaying() : 0;
}

int TEnsemblePlayer::IsMidiFileLoaded()
{
    IHost* host = document_.GetOwner();
    return host ? host->IsMidiFileLoaded() : 0;
}

void TEnsemblePlayer::SetPlayRequested(int value)
{
    // Without an owner the request is dropped.
    if (IHost* host = document_.GetOwner())
        host->SetPlayRequested(value);
}

TEnsemblePlayer::~TEnsemblePlayer() noexcept = default;
