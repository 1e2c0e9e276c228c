#pragma once

#include "MessageSink.h"
#include "Registry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

// A fresh settings folder and recorded messages, as every MIDI port test
// starts.
class MidiFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "q9-midi-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        setenv("Q9_CONFIG_DIR", folder_.c_str(), 1);
        OpenAppRegistryKey("Q9");
        msgbox::Use(msgbox::Backend::Record);
        msgbox::ClearRecorded();
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    static std::string Stored(const char* name) { return ReadRegistryString(name, "(none)").Text(); }

private:
    std::string folder_;
};
