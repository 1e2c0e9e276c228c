#include "AlsaDevices.h"

#include "AlsaQuiet.h"
#include "WaveBackend.h"

#include <cstdlib>
#include <cstring>
#include <string>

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

bool TakesWaveFormat(const char* name, snd_pcm_stream_t stream, snd_pcm_access_t access)
{
    snd_pcm_t* pcm = nullptr;
    if (snd_pcm_open(&pcm, name, stream, SND_PCM_NONBLOCK) < 0)
        return false;
    snd_pcm_hw_params_t* params = nullptr;
    snd_pcm_hw_params_alloca(&params);
    const bool takes = SetWaveFormat(pcm, params, access);
    snd_pcm_close(pcm);
    return takes;
}

// Where a PCM's chain of slaves ends on a JACK server: opening it would
// connect to the server (and, without one, have JACK print its complaints),
// so it is never opened to ask.
enum class JackReach { None, BehindPlug, Bare };

std::string TypeOf(snd_config_t* definition)
{
    snd_config_t* type = nullptr;
    const char* text = nullptr;
    if (snd_config_search(definition, "type", &type) < 0 || snd_config_get_string(type, &text) < 0 || !text)
        return "";
    return text;
}

JackReach Reach(snd_config_t* definition, int depth)
{
    const std::string type = TypeOf(definition);
    if (type == "jack")
        return JackReach::Bare;
    snd_config_t* slave = nullptr;
    snd_config_t* pcm = nullptr;
    if (depth == 0 || snd_config_search(definition, "slave", &slave) < 0 || snd_config_search(slave, "pcm", &pcm) < 0)
        return JackReach::None;
    JackReach below = JackReach::None;
    const char* name = nullptr;
    if (snd_config_get_string(pcm, &name) >= 0 && name) {
        snd_config_t* named = nullptr;
        if (snd_config_search_definition(snd_config, "pcm", name, &named) >= 0) {
            below = Reach(named, depth - 1);
            snd_config_delete(named);
        }
    } else
        below = Reach(pcm, depth - 1);
    // A plug converts the format, the channels and the rate to the server's.
    return below == JackReach::Bare && type == "plug" ? JackReach::BehindPlug : below;
}

JackReach ReachOf(const char* name)
{
    snd_config_t* definition = nullptr;
    if (snd_config_update() < 0 || snd_config_search_definition(snd_config, "pcm", name, &definition) < 0)
        return JackReach::None;
    const JackReach reach = Reach(definition, 8);
    snd_config_delete(definition);
    return reach;
}

// A PCM on a JACK server is listed for output only, and only behind a plug,
// which takes the wave format whatever the server's rate and maps its
// buffer for the output ring as well; the rest is asked.
bool Usable(const char* name, snd_pcm_stream_t stream, snd_pcm_access_t access)
{
    switch (ReachOf(name)) {
    case JackReach::BehindPlug:
        return stream == SND_PCM_STREAM_PLAYBACK;
    case JackReach::Bare:
        return false;
    case JackReach::None:
        break;
    }
    return TakesWaveFormat(name, stream, access);
}

bool ListedFor(const char* direction, snd_pcm_stream_t stream)
{
    if (!direction)
        return true;
    return std::strcmp(direction, stream == SND_PCM_STREAM_PLAYBACK ? "Output" : "Input") == 0;
}

}  // namespace

std::vector<std::string> UsablePcms(snd_pcm_stream_t stream, snd_pcm_access_t access, std::size_t most)
{
    std::vector<std::string> names;
    const QuietAlsaErrors quiet;
    void** hints = nullptr;
    if (snd_device_name_hint(-1, "pcm", &hints) < 0)
        return names;
    for (void** hint = hints; *hint && names.size() < most; ++hint) {
        char* name = snd_device_name_get_hint(*hint, "NAME");
        char* direction = snd_device_name_get_hint(*hint, "IOID");
        if (name && std::strcmp(name, "null") != 0 && ListedFor(direction, stream) && Usable(name, stream, access))
            names.emplace_back(name);
        std::free(name);
        std::free(direction);
    }
    snd_device_name_free_hint(hints);
    return names;
}

}  // namespace wave
