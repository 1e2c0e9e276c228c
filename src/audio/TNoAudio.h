#pragma once

#include "TAudioInOut.h"

// The port without a device: the document always has a port to start, stop
// and query, but no block is ever rendered, so the plug-in is never
// processed while it is current.
class INoAudio : public virtual IAudioInOut { };

class TNoAudio : public TAudioInOut, public virtual INoAudio {
public:
    explicit TNoAudio(IAudioEnsemble* ensemble) : TAudioInOut(ensemble) { }

    int GetPortType() override { return kSilentPort; }
    int GetOutputChannels() override { return 2; }
    int GetInputChannels() override { return 2; }
    void Silence() override { }
    void EnableInputChannel(int) override { }
    void EnableOutputChannel(int) override { }
    void DisableInputChannel(int) override { }
    void DisableOutputChannel(int) override { }
    int HasSettingsDialog() override { return 0; }
    void ShowSettingsDialog(int) override { }
    void SaveSettings(int) override { }
    int HasRoutingDialog() override { return 0; }
    void ShowRoutingDialog() override { }

protected:
    void OpenAndStart() override { }
    void StopAndClose() override { }
    void Pause() override { }
    void Continue() override { }
    void UpdateBlockSize() override { }
    float GetInputPeak(TPeak&) override { return 0.0f; }
    float GetOutputPeak(TPeak&) override { return 0.0f; }
    void SelectConverters() override { }
    void ReadInputFrame(TFrameState&) override { }
    void WriteOutputFrame(TFrameState&) override { }
};

// Null when the allocation fails; nothing is reported.
INoAudio* NewNoAudio(IAudioEnsemble* ensemble);
