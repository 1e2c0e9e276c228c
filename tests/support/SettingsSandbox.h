#pragma once

#include "MessageSink.h"
#include "Registry.h"
#include "TemporaryFolder.h"

#include <cstdlib>

// A fresh settings folder of the test's own, opened as the settings key, and
// messages recorded instead of shown; the folder goes with this.
class SettingsSandbox {
public:
    explicit SettingsSandbox(const char* prefix) : folder_(prefix)
    {
        setenv("Q9_CONFIG_DIR", folder_.path().c_str(), 1);
        OpenAppRegistryKey("Q9");
        msgbox::Use(msgbox::Backend::Record);
        msgbox::ClearRecorded();
    }
    SettingsSandbox(const SettingsSandbox&) = delete;
    SettingsSandbox& operator=(const SettingsSandbox&) = delete;

private:
    TemporaryFolder folder_;
};
