#pragma once

#include "EnsembleParts.h"
#include "src/base/EPtr.h"
#include "src/midi/IMidiDispatch.h"
#include "src/midi/IMidiInOut.h"

#include <atomic>

// The machine's MIDI driver as the document uses it. The driver's thread
// starts receiving while the document is still being built; what it hears
// reaches the document's dispatch only from the host's Resume after
// start-up, when every part is there, to the Suspend of the shutdown, which
// waits for a dispatch under way.
class TEnsembleMidi : public IEnsembleMidi, public IMidiDispatch {
public:
    explicit TEnsembleMidi(KEnsemble& document) : document_(document) { }
    ~TEnsembleMidi() noexcept override;
    // Null when no driver could be made.
    static TEnsembleMidi* Create(KEnsemble& document);

    // The driver itself, for its settings and the session's values.
    IMidiInOut* Driver() const { return driver_.Get(); }

    int GetKind() override { return driver_->GetKind(); }
    void Resume() override;
    void Suspend() override;
    int GetUpperChannel() override { return driver_->GetUpperChannel(); }
    int GetLowerChannel() override { return driver_->GetLowerChannel(); }
    int GetPedalChannel() override { return driver_->GetPedalChannel(); }
    void SetUpperChannel(int channel) override { driver_->SetUpperChannel(channel); }
    void SetLowerChannel(int channel) override { driver_->SetLowerChannel(channel); }
    void SetPedalChannel(int channel) override { driver_->SetPedalChannel(channel); }
    std::uint32_t GetFilterWord() override { return driver_->GetFilterWord(); }
    void SetFilterWord(std::uint32_t word) override { driver_->SetFilterWord(word); }
    int GetThrough() override { return driver_->GetThrough(); }
    void SetThrough(int on) override { driver_->SetThrough(on); }
    int IsAvailable() override { return driver_->IsAvailable(); }
    void ShowSettingsDialog() override { driver_->ShowSettingsDialog(); }
    void SaveSettings() override { driver_->SaveSettings(); }
    int FilterInput(int type, int channel, int data1, int data2) override
    {
        return driver_->FilterInput(type, channel, data1, data2);
    }
    void Send(int port, std::uint32_t message) override { driver_->Send(port, message); }
    void CloseAll() override;
    void Reopen() override;

    // The driver's thread.
    void DispatchMidi(int type, int channel, int data1, int data2) override;

private:
    KEnsemble& document_;
    std::atomic<bool> open_ {false};
    std::atomic<int> dispatching_ {0};
    // Last: the driver and its thread go before the gate they pass.
    EPtr<IMidiInOut> driver_;
};
