#pragma once

#include <cstdint>

// A point of the window framework.
class TPoint {
public:
    TPoint() = default;
    TPoint(std::int32_t x, std::int32_t y) : x_(x), y_(y) { }

    std::int32_t X() const { return x_; }
    std::int32_t Y() const { return y_; }
    void SetX(std::int32_t x) { x_ = x; }
    void SetY(std::int32_t y) { y_ = y; }
    void Set(std::int32_t x, std::int32_t y) { x_ = x, y_ = y; }
    bool operator==(const TPoint& other) const = default;
    // Adds d to the point.
    void Offset(TPoint d) { x_ += d.x_, y_ += d.y_; }

private:
    std::int32_t x_ = 0;
    std::int32_t y_ = 0;
};
