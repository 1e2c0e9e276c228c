/*
 * Keeps at most one TThreadRecord, owned by a file-scope unique_ptr; MakeMainThreadRecord refuses
 * a second until DeleteMainThreadRecord resets it.
 */
#include "TThreadRecord.h"

#include <memory>
#include <new>

namespace {

std::unique_ptr<TThreadRecord> mainRecord;

}  // namespace

int TThreadRecord::Priority() const
{
    switch (priorityCode) {
    case 1:
        return 2;
    case 2:
        return -2;
    case 3:
    case 4:
        return 15;
    case 5:
        return -15;
    default:
        return 0;
    }
}

TThreadRecord* MainThreadRecord()
{
    return mainRecord.get();
}

bool MakeMainThreadRecord()
{
    if (mainRecord)
        return false;
    // nothrow leaves the pointer null on allocation failure, which returns false.
    mainRecord.reset(new (std::nothrow) TThreadRecord);
    if (!mainRecord)
        return false;
    mainRecord->thread = pthread_self();
    return true;
}

void DeleteMainThreadRecord()
{
    mainRecord.reset();
}
