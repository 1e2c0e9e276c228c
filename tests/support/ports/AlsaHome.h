#pragma once

#include "RawCapture.h"
#include "TemporaryFolder.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// A temporary HOME whose asoundrc the test writes. The asoundrc is ALSA's
// whole configuration, so that only the test's devices are listed and the
// machine's sound-server plug-ins are never loaded.
class AlsaHome {
public:
    AlsaHome()
    {
        const char* home = std::getenv("HOME");
        oldHome_ = home ? home : "";
    }
    ~AlsaHome()
    {
        setenv("HOME", oldHome_.c_str(), 1);
        unsetenv("ALSA_CONFIG_PATH");
        snd_config_update_free_global();
    }
    AlsaHome(const AlsaHome&) = delete;
    AlsaHome& operator=(const AlsaHome&) = delete;

    const std::filesystem::path& Folder() const { return folder_; }

    // Writes the asoundrc and makes ALSA read it from now on.
    void Use(const std::string& asoundrc) const
    {
        std::ofstream(folder_ / ".asoundrc") << asoundrc;
        setenv("HOME", folder_.c_str(), 1);
        setenv("ALSA_CONFIG_PATH", (folder_ / ".asoundrc").c_str(), 1);
        snd_config_update_free_global();
    }

    // The left channel of a raw capture in the home, from its first sound to
    // its last.
    std::vector<float> CapturedLeft(const std::string& file) const { return RawCaptureLeft(folder_ / file); }

private:
    TemporaryFolder temporary_ {"q9-alsa"};
    std::filesystem::path folder_ = temporary_.path();
    std::string oldHome_;
};
