#pragma once

#include "AsioGuiUntil.h"
#include "FakeLibrary.h"
#include "IASIO.h"
#include "PortFixture.h"

#include <atomic>
#include <cstring>

// A port test on the scripted driver library: two stereo drivers at 44100
// and 48000 Hz, a fresh probe, and the test's thread as the GUI thread that
// takes the port's posted work.
class AsioFixture : public PortFixture {
protected:
    void SetUp() override
    {
        PortFixture::SetUp();
        library.drivers = {{.name = "Card A"}, {.name = "Card B", .rate = 48000}};
        asio::UseLibrary(&library);
        ForgetAsioProbe();
        posts = 0;
        SetAsioGuiPoster([](int) { ++posts; });
    }
    void TearDown() override
    {
        if (port)
            port->Destroy();
        port = nullptr;
        SetAsioGuiPoster(nullptr);
        SetAsioDialogs(nullptr);
        asio::UseLibrary(nullptr);
        PortFixture::TearDown();
    }

    // Made and enabled as the port factory does it.
    IASIO* Make()
    {
        port = NewASIO(&ensemble);
        for (int channel = 1; channel <= 2; ++channel) {
            port->EnableOutputChannel(channel);
            port->EnableInputChannel(channel);
        }
        return port;
    }
    void Destroy()
    {
        port->Destroy();
        port = nullptr;
    }
    template <class Condition> bool Until(Condition condition) { return AsioGuiUntil(condition); }
    std::vector<std::string> Messages() const
    {
        std::vector<std::string> texts;
        for (const msgbox::Shown& shown : msgbox::Recorded())
            texts.push_back(shown.text);
        return texts;
    }
    float OutputSample(int buffer, int half, int frame)
    {
        float value;
        std::memcpy(&value, library.Half(buffer, half) + 4 * frame, sizeof value);
        return value;
    }

    asio::FakeLibrary library;
    IASIO* port = nullptr;
    static inline std::atomic<int> posts {0};
};
