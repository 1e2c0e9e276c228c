#pragma once

#include "src/loft/IColor.h"

#include <array>

// The window framework's colour value.
class DColor : public TBase, public IColor {
public:
    // Null when the allocation fails (no message).
    static IColor* Create(int red, int green, int blue);
    static IColor* Cast(IBase* base);

    ColorRef GetColor() override { return color_; }
    void SetColor(ColorRef color) override { color_ = color; }
    int GetRed() override { return Component(0); }
    int GetGreen() override { return Component(8); }
    int GetBlue() override { return Component(16); }
    void SetRed(int v) override { SetComponent(0, v); }
    void SetGreen(int v) override { SetComponent(8, v); }
    void SetBlue(int v) override { SetComponent(16, v); }

    void CopyFrom(const IBase& other) override;
    int IsEqual(const IBase& other) const override;

private:
    explicit DColor(ColorRef color) : color_(color) { }
    int Component(int shift) const { return static_cast<int>((color_ >> shift) & 0xFF); }
    void SetComponent(int shift, int v);

    ColorRef color_;
};

// The framework's 18 standard colours, made on first use: black, white,
// grey 128, grey 192, dark red, red, dark green, green 192, green, dark blue,
// blue, olive, yellow, purple, magenta, teal, cyan and black again.
const std::array<IColor*, 18>& StandardColors();
