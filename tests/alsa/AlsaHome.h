#pragma once

#include <alsa/asoundlib.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// A temporary HOME whose asoundrc names a capture device: the "file" PCM
// keeps exactly what was written to it, over a "null" slave that keeps no
// time; its input side reads a file the test writes. The asoundrc is ALSA's
// whole configuration, so that only the test's devices are listed and the
// machine's sound-server plug-ins are never loaded.
class AlsaHome {
public:
    AlsaHome()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "q9-alsa-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            folder_ = pattern;
        std::ofstream rc(folder_ / ".asoundrc");
        rc << "pcm.q9cap { type file slave.pcm { type null } file \"" << Capture().string() << "\" infile \""
           << Recording().string() << "\" format raw hint { show on description \"capture\" } }\n";
        rc.close();
        // Ten seconds of a 1 kHz sine at half scale to record.
        std::ofstream recording(Recording(), std::ios::binary);
        for (int i = 0; i < 441000; ++i) {
            const short v = short(16384.0 * std::sin(2.0 * 3.141592653589793 * 1000.0 * i / 44100.0));
            const short frame[2] = {v, v};
            recording.write(reinterpret_cast<const char*>(frame), sizeof frame);
        }
        const char* home = std::getenv("HOME");
        oldHome_ = home ? home : "";
        setenv("HOME", folder_.c_str(), 1);
        setenv("ALSA_CONFIG_PATH", (folder_ / ".asoundrc").c_str(), 1);
        snd_config_update_free_global();
    }
    ~AlsaHome()
    {
        setenv("HOME", oldHome_.c_str(), 1);
        unsetenv("ALSA_CONFIG_PATH");
        snd_config_update_free_global();
        std::filesystem::remove_all(folder_);
    }

    std::filesystem::path Capture() const { return folder_ / "q9cap.raw"; }
    std::filesystem::path Recording() const { return folder_ / "q9rec.raw"; }

    // The captured left channel in units of 1.0.
    std::vector<float> CapturedLeft() const
    {
        std::ifstream in(Capture(), std::ios::binary);
        std::vector<float> left;
        short frame[2];
        while (in.read(reinterpret_cast<char*>(frame), sizeof frame))
            left.push_back(float(frame[0]) / 32768.0f);
        return left;
    }

private:
    std::filesystem::path folder_;
    std::string oldHome_;
};
