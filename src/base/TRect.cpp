/*
 * Implements rectangle geometry with half-open edges: the right and bottom edges lie outside, so
 * Contains excludes them and Intersects needs strict overlap. Empty rectangles are ignored by
 * Intersects and Unite.
 */
#include "TRect.h"

#include <algorithm>
#include <climits>

namespace {

std::int32_t Extent(std::int32_t from, std::int32_t to)
{
    // The difference is taken in 64 bits so that wide spans do not overflow: left INT32_MIN and
    // right INT32_MAX clamp to INT32_MAX, and reversed edges give 0.
    const std::int64_t extent = std::int64_t(to) - from;
    return extent <= 0 ? 0 : static_cast<std::int32_t>(std::min<std::int64_t>(extent, INT32_MAX));
}

}  // namespace

const TRect UndefinedRect(INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN);
const TRect EmptyRect;

void TRect::Set(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom)
{
    left_ = left, top_ = top, right_ = right, bottom_ = bottom;
}

std::int32_t TRect::Width() const
{
    return Extent(left_, right_);
}

std::int32_t TRect::Height() const
{
    return Extent(top_, bottom_);
}

int TRect::Contains(TPoint p) const
{
    return left_ <= p.X() && p.X() < right_ && top_ <= p.Y() && p.Y() < bottom_ ? 1 : 0;
}

int TRect::Intersects(const TRect& r) const
{
    if (IsEmpty() || r.IsEmpty() || left_ >= r.right_ || r.left_ >= right_)
        return 0;
    return top_ < r.bottom_ && r.top_ < bottom_ ? 1 : 0;
}

void TRect::Unite(const TRect& r)
{
    if (r.IsEmpty())
        return;
    if (IsEmpty()) {
        *this = r;
        return;
    }
    Set(std::min(left_, r.left_), std::min(top_, r.top_), std::max(right_, r.right_), std::max(bottom_, r.bottom_));
}

TRect TRect::Union(const TRect& r) const
{
    TRect united = *this;
    united.Unite(r);
    return united;
}

void TRect::MoveTo(TPoint p)
{
    // Both offsets are computed from the current corner, so the width and height are kept.
    OffsetX(p.X() - left_);
    OffsetY(p.Y() - top_);
}
