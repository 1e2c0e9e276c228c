#include "Q9Editor.h"

#include <array>

namespace {

// The resource of each entry of the editor's bitmap table.
constexpr std::array<int, Q9Editor::kBitmapCount> kResources = {10004, 10005, 10006, 10007, 10008, 10009, 10103, 10010,
    10011, 10012, 10014, 10015, 10016, 10029, 10104, 10030, 10028, 10027, 10032, 10031, 10025, 10021, 10022, 10026,
    10023, 10024, 10018, 10020, 10019, 10017, 10102, 10098, 10100,
    // Key groups: C to B by semitone, then the top key; the black semitones
    // each take their own object of the group's one black resource.
    10058, 10068, 10060, 10068, 10062, 10063, 10068, 10065, 10068, 10067, 10068, 10069, 10070, 10080, 10072, 10080,
    10074, 10075, 10080, 10077, 10080, 10079, 10080, 10081, 10082, 10033, 10043, 10035, 10043, 10037, 10038, 10043,
    10040, 10043, 10042, 10043, 10044, 10045, 10055, 10047, 10055, 10049, 10050, 10055, 10052, 10055, 10054, 10055,
    10056, 10057, 10083, 10084, 10085, 10086, 10087, 10088, 10089, 10090, 10091, 10092, 10093, 10094, 10095};

}  // namespace

bool Q9Editor::createBitmaps()
{
    for (int i = 0; i < kBitmapCount; ++i) {
        bitmaps[i] = CBitmap::create(kResources[i]);
        if (!bitmaps[i]) {
            releaseBitmaps();
            return false;
        }
    }
    return true;
}

void Q9Editor::releaseBitmaps()
{
    // Controls that still hold a bitmap keep it alive until they go.
    for (CBitmap*& bitmap : bitmaps) {
        if (bitmap)
            bitmap->forget();
        bitmap = nullptr;
    }
}

CBitmap* Q9Editor::getBitmap(int index) const
{
    return index >= 0 && index < kBitmapCount ? bitmaps[index] : nullptr;
}
