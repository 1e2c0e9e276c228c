#pragma once

#include "TNoAudio.h"

#include <atomic>
#include <string>
#include <vector>

class TCallTrace;

// A port whose device is the test: blocks are rendered when the test says,
// on a virtual clock of frames. What reaches the "device" is kept, and the
// device operations are written to the shared trace. Like the silent port it
// has no dialogs; it answers the port type it is given.
class TTestPort : public TNoAudio {
public:
    TTestPort(IAudioEnsemble* ensemble, TCallTrace* trace, int type = kWavePort);

    // Renders blocks of blockFrames until frames have passed on the virtual
    // clock; the device's output is appended to Left() and Right().
    void Run(int frames, int blockFrames);
    // One block of any size, as a device callback would ask for it.
    void RenderBlock(int frames) { ProcessBlock(frames); }

    const std::vector<float>& Left() const { return left_; }
    const std::vector<float>& Right() const { return right_; }
    void ForgetOutput();
    // Input frames are produced as the ramp 1, 2, 3, ... (left) and its
    // negation (right) once the input is enabled.
    void EnableInput() { SetInputEnabled(1); }
    // Whether the device is open and running (OpenAndStart or Continue last).
    bool DeviceRunning() const { return deviceRunning_; }

    int GetPortType() override { return type_; }
    void EnableInputChannel(int channel) override;
    void EnableOutputChannel(int channel) override;

protected:
    void OpenAndStart() override;
    void StopAndClose() override;
    void Pause() override;
    void Continue() override;
    void UpdateBlockSize() override;
    float GetInputPeak(TPeak& peak) override;
    float GetOutputPeak(TPeak& peak) override;
    void SelectConverters() override;
    void ReadInputFrame(TFrameState& state) override;
    void WriteOutputFrame(TFrameState& state) override;

private:
    void Note(const char* call);

    TCallTrace* trace_;
    int type_;
    bool deviceRunning_ = false;
    float ramp_ = 0.0f;
    std::vector<float> left_;
    std::vector<float> right_;
};
