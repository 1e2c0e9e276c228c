#include "SharedBitmap.h"

#include <map>
#include <mutex>

namespace {

// One slot per resource id; the slot keeps no reference of its own, so the
// last user's release deletes the bitmap and empties the slot.
std::mutex slotsLock;
std::map<int, CBitmap*>& slots()
{
    static std::map<int, CBitmap*> bitmaps;
    return bitmaps;
}

}  // namespace

CBitmap* SharedBitmap::take()
{
    if (held)
        return held;
    std::lock_guard lock(slotsLock);
    CBitmap*& slot = slots()[id];
    if (slot) {
        slot->remember();
    } else {
        slot = CBitmap::create(id);
        if (!slot)
            return nullptr;
    }
    held = slot;
    return held;
}

void SharedBitmap::release()
{
    if (!held)
        return;
    std::lock_guard lock(slotsLock);
    CBitmap*& slot = slots()[id];
    if (held->referenceCount() == 1)
        slot = nullptr;
    held->forget();
    held = nullptr;
}
