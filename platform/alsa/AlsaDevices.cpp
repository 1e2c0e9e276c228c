#include "AlsaDevices.h"

#include "AlsaQuiet.h"
#include "WaveBackend.h"

#include <cstdlib>
#include <cstring>

namespace wave {

bool SetWaveFormat(snd_pcm_t* pcm, snd_pcm_hw_params_t* params, snd_pcm_access_t access)
{
    unsigned rate = kRate;
    return snd_pcm_hw_params_any(pcm, params) >= 0 && snd_pcm_hw_params_set_access(pcm, params, access) >= 0 &&
        snd_pcm_hw_params_set_format(pcm, params, SND_PCM_FORMAT_S16_LE) >= 0 &&
        snd_pcm_hw_params_set_channels(pcm, params, kChannels) >= 0 &&
        snd_pcm_hw_params_set_rate(pcm, params, rate, 0) >= 0;
}

namespace {

bool TakesWaveFormat(const char* name, snd_pcm_stream_t stream)
{
    snd_pcm_t* pcm = nullptr;
    if (snd_pcm_open(&pcm, name, stream, SND_PCM_NONBLOCK) < 0)
        return false;
    snd_pcm_hw_params_t* params = nullptr;
    snd_pcm_hw_params_alloca(&params);
    const bool takes = SetWaveFormat(pcm, params, SND_PCM_ACCESS_RW_INTERLEAVED);
    snd_pcm_close(pcm);
    return takes;
}

bool ListedFor(const char* direction, snd_pcm_stream_t stream)
{
    if (!direction)
        return true;
    return std::strcmp(direction, stream == SND_PCM_STREAM_PLAYBACK ? "Output" : "Input") == 0;
}

}  // namespace

std::vector<std::string> UsablePcms(snd_pcm_stream_t stream, std::size_t most)
{
    std::vector<std::string> names;
    const QuietAlsaErrors quiet;
    void** hints = nullptr;
    if (snd_device_name_hint(-1, "pcm", &hints) < 0)
        return names;
    for (void** hint = hints; *hint && names.size() < most; ++hint) {
        char* name = snd_device_name_get_hint(*hint, "NAME");
        char* direction = snd_device_name_get_hint(*hint, "IOID");
        if (name && std::strcmp(name, "null") != 0 && ListedFor(direction, stream) && TakesWaveFormat(name, stream))
            names.emplace_back(name);
        std::free(name);
        std::free(direction);
    }
    snd_device_name_free_hint(hints);
    return names;
}

}  // namespace wave
