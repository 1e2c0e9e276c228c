#pragma once

#include "src/base/IBase.h"

#include <cstdint>

// A colour as 0x00BBGGRR: red in the low byte, then green, then blue.
using ColorRef = std::uint32_t;

class IColor : public virtual IBase {
public:
    virtual ColorRef GetColor() = 0;
    virtual void SetColor(ColorRef color) = 0;
    virtual int GetRed() = 0;
    virtual int GetGreen() = 0;
    virtual int GetBlue() = 0;
    // Each takes the low byte of v: a component never spills into another.
    virtual void SetRed(int v) = 0;
    virtual void SetGreen(int v) = 0;
    virtual void SetBlue(int v) = 0;
};
