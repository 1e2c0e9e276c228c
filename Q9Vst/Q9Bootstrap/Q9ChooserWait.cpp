#include "Q9ChooserWait.h"

#include "platform/dialogs/FileDialog.h"
#include "platform/vst2/AudioEffectX.h"

#include <algorithm>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace {

constexpr std::chrono::milliseconds kIdlePeriod {50};

// Hosts may make and close organs on threads of their own.
std::mutex organsLock;
std::vector<AudioEffectX*> organs;

AudioEffectX* Newest()
{
    std::lock_guard<std::mutex> hold(organsLock);
    return organs.empty() ? nullptr : organs.back();
}

// The organ waiting is inside a call of its own, so its editors only put
// back what the chooser's window uncovered.
void RestoreEditors()
{
    std::lock_guard<std::mutex> hold(organsLock);
    for (AudioEffectX* organ : organs) {
        if (AEffEditor* editor = organ->getEditor())
            editor->restoreExposed();
    }
}

void WaitWithHostIdle(const std::function<bool()>& answered)
{
    while (!answered()) {
        if (AudioEffectX* organ = Newest())
            organ->masterIdle();
        RestoreEditors();
        std::this_thread::sleep_for(kIdlePeriod);
    }
}

}  // namespace

void JoinChooserWait(AudioEffectX* organ)
{
    static std::once_flag installed;
    std::call_once(installed, [] { SetFileDialogLoop(WaitWithHostIdle); });
    std::lock_guard<std::mutex> hold(organsLock);
    organs.push_back(organ);
}

void LeaveChooserWait(AudioEffectX* organ)
{
    std::lock_guard<std::mutex> hold(organsLock);
    organs.erase(std::remove(organs.begin(), organs.end(), organ), organs.end());
}
