#pragma once

#include "src/base/TPoint.h"

// What a view tree paints through: only the origin in device coordinates
// that each child's drawing is shifted to.
class IPainter {
public:
    virtual TPoint GetOrigin() = 0;
    virtual void SetOrigin(TPoint origin) = 0;

protected:
    ~IPainter() = default;
};
