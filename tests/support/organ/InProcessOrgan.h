#pragma once

#include <memory>

#include "Q9.h"
#include "VstTestHost.h"

// A new plug-in object for audioMaster, as the library's entry makes it;
// failed tells whether its start failed.
std::unique_ptr<Q9> newOrgan(audioMasterCallback audioMaster, bool& failed);

// Hands the host a new plug-in object through an entry linked into the test,
// on the test folders' settings, and starts it (rate set, resumed) as a host
// starts it. The object behind the effect, or null when its start failed
// (the host's loadError tells so).
Q9* startOrgan(VstTestHost& host, float sampleRate = 44100.0f, VstInt32 blockSize = 512);
// The same, only handed to the host: not opened, no rate, not resumed.
Q9* adoptOrgan(VstTestHost& host);
