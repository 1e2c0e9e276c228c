#pragma once

#include "MessageSink.h"
#include "PortDoubles.h"
#include "Registry.h"
#include "TTestPort.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

// A fresh settings folder, recorded messages, and a document with the trace
// plug-in, as every port test starts; at the end the plug-in must never have
// been processed while suspended.
class PortFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "q9-ports-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        setenv("Q9_CONFIG_DIR", folder_.c_str(), 1);
        OpenAppRegistryKey("Q9");
        msgbox::Use(msgbox::Backend::Record);
        msgbox::ClearRecorded();
        ensemble.plugIn = &plugIn;
    }
    void TearDown() override
    {
        EXPECT_EQ(plugIn.processedWhileSuspended, 0) << "the plug-in was processed while suspended";
        std::filesystem::remove_all(folder_);
    }

    static std::string Stored(const char* name) { return ReadRegistryString(name, "(none)").Text(); }

    TCallTrace trace;
    TTracePlugIn plugIn {&trace};
    TTestEnsemble ensemble {&trace};

private:
    std::string folder_;
};
