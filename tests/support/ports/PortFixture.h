#pragma once

#include "PortDoubles.h"
#include "SettingsSandbox.h"
#include "TTestPort.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// A fresh settings folder, recorded messages, and a document with the trace
// plug-in, as every port test starts; at the end the plug-in must never have
// been processed while suspended.
class PortFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        sandbox_ = std::make_unique<SettingsSandbox>("q9-ports");
        ensemble.plugIn = &plugIn;
    }
    void TearDown() override
    {
        EXPECT_EQ(plugIn.processedWhileSuspended, 0) << "the plug-in was processed while suspended";
        sandbox_.reset();
    }

    static std::string Stored(const char* name) { return ReadRegistryString(name, "(none)").Text(); }

    TCallTrace trace;
    TTracePlugIn plugIn {&trace};
    TTestEnsemble ensemble {&trace};

private:
    std::unique_ptr<SettingsSandbox> sandbox_;
};
