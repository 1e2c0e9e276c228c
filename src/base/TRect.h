#pragma once

#include "TPoint.h"

#include <cstdint>

// A rectangle of the window framework; right and bottom are exclusive.
class TRect {
public:
    TRect() = default;
    TRect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom)
        : left_(left), top_(top), right_(right), bottom_(bottom)
    {
    }

    void Set(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom);
    void Clear() { Set(0, 0, 0, 0); }
    TPoint TopLeft() const { return {left_, top_}; }
    TPoint BottomRight() const { return {right_, bottom_}; }
    void SetTopLeft(TPoint p) { left_ = p.X(), top_ = p.Y(); }
    std::int32_t Left() const { return left_; }
    std::int32_t Top() const { return top_; }
    std::int32_t Right() const { return right_; }
    std::int32_t Bottom() const { return bottom_; }
    // 0 when the rectangle is turned inside out.
    std::int32_t Width() const;
    std::int32_t Height() const;
    int IsEmpty() const { return Width() == 0 || Height() == 0 ? 1 : 0; }
    int Contains(TPoint p) const;
    // Rectangles that only touch do not intersect; empty ones never do.
    int Intersects(const TRect& r) const;
    // Grows to cover r as well; an empty side is ignored.
    void Unite(const TRect& r);
    TRect Union(const TRect& r) const;
    void OffsetX(const std::int32_t& dx) { left_ += dx, right_ += dx; }
    void OffsetY(const std::int32_t& dy) { top_ += dy, bottom_ += dy; }
    void Offset(TPoint d) { OffsetX(d.X()), OffsetY(d.Y()); }
    // Moves the top-left corner to p, keeping width and height.
    void MoveTo(TPoint p);
    bool operator==(const TRect& other) const = default;

private:
    std::int32_t left_ = 0;
    std::int32_t top_ = 0;
    std::int32_t right_ = 0;
    std::int32_t bottom_ = 0;
};

// The marker for a rectangle not yet known (all four fields 0x80000000).
extern const TRect UndefinedRect;
extern const TRect EmptyRect;
