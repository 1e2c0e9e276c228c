#pragma once

#include "FakeWaveDevice.h"
#include "PortFixture.h"
#include "TMultiMedia.h"
#include "TSinePlugIn.h"

#include <chrono>
#include <thread>
#include <vector>

// The sound-card port on a fake device whose clock the test moves; the
// document plays a 1 kHz sine at a quarter of full scale.
class WavePortFixture : public PortFixture {
protected:
    void SetUp() override
    {
        PortFixture::SetUp();
        ensemble.plugIn = &sine;
    }
    void TearDown() override
    {
        Destroy();
        PortFixture::TearDown();
    }

    TMultiMedia& Make()
    {
        Destroy();
        port = dynamic_cast<TMultiMedia*>(NewMultiMedia(&ensemble, device));
        ensemble.connected = port;
        device.settle = [this] { Settle(); };
        return *port;
    }
    void Destroy()
    {
        if (!port)
            return;
        port->Stop();
        port->Destroy();
        port = nullptr;
        device.settle = nullptr;
    }
    // The port's thread has counted every buffer the device handed back.
    void Settle() const
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (port->OutputBuffersDone() != device.DoneReported() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
        ASSERT_EQ(port->OutputBuffersDone(), device.DoneReported());
    }
    int Queue() const { return port->BlocksWritten() - port->OutputBuffersDone(); }
    // The device's left channel from the given frame on, in units of 1.0.
    std::vector<float> PlayedLeft(std::size_t fromFrame = 0) const
    {
        std::vector<float> left;
        for (std::size_t i = fromFrame * 2; i < device.played.size(); i += 2)
            left.push_back(float(device.played[i]) / 32768.0f);
        return left;
    }
    std::vector<std::string> Messages() const
    {
        std::vector<std::string> texts;
        for (const msgbox::Shown& shown : msgbox::Recorded())
            texts.push_back(shown.text);
        return texts;
    }

    TSinePlugIn sine {1000.0, 0.25f};
    FakeWaveDevice device;
    TMultiMedia* port = nullptr;
};
