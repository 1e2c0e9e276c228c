#pragma once

#include <alsa/asoundlib.h>

#include <string>
#include <vector>

namespace wave {

// The PCMs that ALSA names (except its built-in "null") and that take
// 16-bit stereo at exactly 44100 Hz in the given direction and access
// (written, or mapped as the output ring maps it). Each is opened only to
// ask, and closed again; nothing is said meanwhile, and a PCM on a JACK
// server is judged by its definition alone, never opened.
std::vector<std::string> UsablePcms(snd_pcm_stream_t stream, snd_pcm_access_t access, std::size_t most);

// Sets the wave format on an open PCM: any deviation fails.
bool SetWaveFormat(snd_pcm_t* pcm, snd_pcm_hw_params_t* params, snd_pcm_access_t access);

}  // namespace wave
