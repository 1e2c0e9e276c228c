// A bitmap shared by every editor in the process (the about picture and the
// two page backgrounds). Each user holds a handle: taking it creates the
// bitmap for the first user and counts the others; only a handle that took
// the bitmap releases it, so a failed or repeated release never takes one
// from another editor.
#pragma once

#include "platform/vstgui/CBitmap.h"

class SharedBitmap {
public:
    explicit SharedBitmap(int resourceId) : id(resourceId) { }
    ~SharedBitmap() { release(); }
    SharedBitmap(const SharedBitmap&) = delete;
    SharedBitmap& operator=(const SharedBitmap&) = delete;

    // The bitmap, or null when it cannot be created. GUI thread.
    CBitmap* take();
    void release();
    CBitmap* get() const { return held; }

private:
    int id;
    CBitmap* held = nullptr;
};
