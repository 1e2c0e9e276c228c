#pragma once

#include "MessageSink.h"
#include "Registry.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

// A fresh settings folder of the test's own, opened as the settings key, and
// messages recorded instead of shown; the folder goes with this.
class SettingsSandbox {
public:
    explicit SettingsSandbox(const char* prefix)
    {
        std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("no temporary settings folder");
        folder_ = pattern;
        setenv("Q9_CONFIG_DIR", folder_.c_str(), 1);
        OpenAppRegistryKey("Q9");
        msgbox::Use(msgbox::Backend::Record);
        msgbox::ClearRecorded();
    }
    ~SettingsSandbox() { std::filesystem::remove_all(folder_); }
    SettingsSandbox(const SettingsSandbox&) = delete;
    SettingsSandbox& operator=(const SettingsSandbox&) = delete;

private:
    std::string folder_;
};
