#include "Q9Editor.h"

bool Q9Editor::createBitmaps()
{
    for (int i = 0; i < kBitmapCount; ++i) {
        bitmaps[i] = CBitmap::create(EditorBitmap::kTable[i].id);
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
