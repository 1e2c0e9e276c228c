#pragma once

#include "platform/alsa/WaveBackend.h"

// Loads the output ring of the backend. Each of the two notices (no sound
// system, no ring library) is shown at most once per run, however often the
// port menu probes; an incomplete library fails without a message.
int LoadDirectSound(wave::IBackend& backend);

// Whether the sound-card port can play: a usable wave output, or a loaded
// ring with at least one named device.
int IsMmeAvailable(wave::IBackend& backend);
