/*
 * Holds the key receiver and the quit code in atomics shared across the process.
 */
#include "AppEntries.h"

#include <atomic>

namespace {

std::atomic<IKeyReceiver*> keyReceiver {nullptr};
std::atomic<int> quitCode {0};

}  // namespace

void SetKeyReceiver(IKeyReceiver* receiver)
{
    keyReceiver.store(receiver);
}

IKeyReceiver* GetKeyReceiver()
{
    return keyReceiver.load();
}

void PostQuitRequest(int exitCode)
{
    int none = 0;
    // Succeeds only while the code is 0, so the first non-zero code stays.
    quitCode.compare_exchange_strong(none, exitCode);
}

int QuitRequestCode()
{
    return quitCode.load();
}
