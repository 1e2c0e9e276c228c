/*
 * Keeps the runner in an atomic, so any thread may set or read it; null until set.
 */
#include "MidiSettingsRunner.h"

#include <atomic>

namespace {
std::atomic<MidiSettingsRunner> installed {nullptr};
}

void SetMidiSettingsRunner(MidiSettingsRunner runner)
{
    installed.store(runner);
}

MidiSettingsRunner GetMidiSettingsRunner()
{
    return installed.load();
}
