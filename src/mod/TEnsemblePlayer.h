#pragma once

#include "EnsembleParts.h"
#include "src/base/EPtr.h"
#include "src/midi/IMFPlayer.h"

class KEnsemble;

// The demo-song player as the document owns it: the audio block drives it
// through the port's interface, the host's commands reach the player itself,
// and the player plays into the document, retunes its port's tempo and asks
// the host's play flags.
class TEnsemblePlayer : public IEnsemblePlayer, public IMFPlayerPeer {
public:
    explicit TEnsemblePlayer(KEnsemble& document) : document_(document) { }
    ~TEnsemblePlayer() noexcept override;
    // Null after the out-of-memory report.
    static TEnsemblePlayer* Create(KEnsemble& document);

    IMFPlayer& Player() { return *player_.Get(); }

    void BeginBlock() override { player_->BeginBlock(); }
    double NextEventTime() override { return player_->NextEventTime(); }
    void Tick() override { player_->Tick(); }
    void Stop() override { player_->Stop(); }
    void Locate(int position) override { player_->Locate(position); }

    bool Load(IFileName* name) override { return player_->Load(name); }
    void AllNotesOff() override { player_->AllNotesOff(); }
    int GetLoop() override { return player_->GetLoop(); }
    int SetLoop(int value) override { return player_->SetLoop(value); }
    int GetIgnoreTempo() override { return player_->GetIgnoreTempo(); }
    void SetIgnoreTempo(int value) override { player_->SetIgnoreTempo(value); }

    void DispatchMidi(int type, int channel, int data1, int data2) override;
    void SetTempo(float bpm) override;
    int IsMidiFilePlaying() override;
    int IsMidiFileLoaded() override;
    void SetPlayRequested(int value) override;

private:
    KEnsemble& document_;
    EPtr<IMFPlayer> player_;
};
