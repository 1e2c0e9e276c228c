/*
 * Turns the backend's ring-load result into 1 or 0, and decides whether the sound-card port has
 * any output it can play.
 */
#include "DirectSound.h"

#include "src/base/MessageBox.h"

#include <atomic>

namespace {

TMessage NoSystemNotice("No DirectSound found on your system. For lower latency (faster response) please install "
                        "DirectX and a compatible driver for your soundcard.");
TMessage NoLibraryNotice("forgeds.dll is missing. Please install this version again.");

void NoticeOnce(std::atomic<bool>& shown, TMessage& notice)
{
    // exchange answers the old flag, so only the first caller, even among threads racing each
    // other, sees false and shows the notice.
    if (!shown.exchange(true))
        ShowMessage(notice, 0);
}

std::atomic<bool> noSystemShown {false};
std::atomic<bool> noLibraryShown {false};

}  // namespace

int LoadDirectSound(wave::IBackend& backend)
{
    switch (backend.LoadRing()) {
    case wave::RingLoad::Loaded:
        return 1;
    case wave::RingLoad::NoSoundSystem:
        NoticeOnce(noSystemShown, NoSystemNotice);
        return 0;
    case wave::RingLoad::NoLibrary:
        NoticeOnce(noLibraryShown, NoLibraryNotice);
        return 0;
    case wave::RingLoad::Incomplete:
        return 0;
    }
    return 0;
}

int IsMmeAvailable(wave::IBackend& backend)
{
    // Any named wave output answers at once without loading the ring, so the ring notices never
    // appear in that case.
    for (const std::string& name : backend.OutputDevices())
        if (!name.empty())
            return 1;
    if (!LoadDirectSound(backend))
        return 0;
    const int count = backend.RingDeviceCount();
    for (int i = 0; i < count; ++i)
        if (!backend.RingDeviceName(i).empty())
            return 1;
    return 0;
}
