#pragma once

#include "SettingsSandbox.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// A fresh settings folder and recorded messages, as every MIDI port test
// starts.
class MidiFixture : public ::testing::Test {
protected:
    void SetUp() override { sandbox_ = std::make_unique<SettingsSandbox>("q9-midi"); }
    void TearDown() override { sandbox_.reset(); }

    static std::string Stored(const char* name) { return ReadRegistryString(name, "(none)").Text(); }

private:
    std::unique_ptr<SettingsSandbox> sandbox_;
};
