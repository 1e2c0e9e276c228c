#pragma once

#include <alsa/asoundlib.h>

#include <string>
#include <vector>

namespace wave {

// The PCMs that ALSA names (except its built-in "null") and that take
// 16-bit stereo at exactly 44100 Hz in the given direction. Each is opened
// only to ask, and closed again.
std::vector<std::string> UsablePcms(snd_pcm_stream_t stream, std::size_t most);

// Sets the wave format on an open PCM: any deviation fails.
bool SetWaveFormat(snd_pcm_t* pcm, snd_pcm_hw_params_t* params, snd_pcm_access_t access);

}  // namespace wave
