/*
 * Stores the framework colour as a packed ColorRef with red in the low byte, green in the next
 * byte and blue above it. The standard colour table is built once on first use, and its destructor
 * frees the colours when statics are destroyed.
 */
#include "DColor.h"

#include <new>

IColor* DColor::Create(int red, int green, int blue)
{
    // Each component is masked to 8 bits before shifting, so Create(255, 128, 0) packs to 0x0080FF
    // and a value of 256 becomes 0.
    ColorRef color = (ColorRef(red) & 0xFF) | (ColorRef(green) & 0xFF) << 8 | (ColorRef(blue) & 0xFF) << 16;
    return new (std::nothrow) DColor(color);
}

IColor* DColor::Cast(IBase* base)
{
    return dynamic_cast<DColor*>(base);
}

void DColor::SetComponent(int shift, int v)
{
    // Clears the component's byte, then ORs in v masked to 8 bits: SetComponent(8, 300) stores 44
    // as green.
    color_ = (color_ & ~(ColorRef(0xFF) << shift)) | (ColorRef(v) & 0xFF) << shift;
}

void DColor::CopyFrom(const IBase& other)
{
    // Copying from an object that is not a DColor leaves this colour unchanged.
    if (auto* color = dynamic_cast<const DColor*>(&other)) {
        color_ = color->color_;
    }
}

int DColor::IsEqual(const IBase& other) const
{
    auto* color = dynamic_cast<const DColor*>(&other);
    // An object of another kind never compares equal.
    return color && color->color_ == color_ ? 1 : 0;
}

namespace {

struct ColorTable {
    std::array<IColor*, 18> colors;
    ~ColorTable()
    {
        // Entries whose allocation failed are null and are skipped.
        for (IColor* color : colors) {
            if (color) {
                color->Destroy();
            }
        }
    }
};

}  // namespace

const std::array<IColor*, 18>& StandardColors()
{
    // Static local: created on the first call and destroyed along with the other statics.
    static const ColorTable table {{
        DColor::Create(0, 0, 0),
        DColor::Create(255, 255, 255),
        DColor::Create(128, 128, 128),
        DColor::Create(192, 192, 192),
        DColor::Create(128, 0, 0),
        DColor::Create(255, 0, 0),
        DColor::Create(0, 128, 0),
        DColor::Create(0, 192, 0),
        DColor::Create(0, 255, 0),
        DColor::Create(0, 0, 128),
        DColor::Create(0, 0, 255),
        DColor::Create(128, 128, 0),
        DColor::Create(255, 255, 0),
        DColor::Create(128, 0, 128),
        DColor::Create(255, 0, 255),
        DColor::Create(0, 128, 128),
        DColor::Create(0, 255, 255),
        DColor::Create(0, 0, 0),
    }};
    return table.colors;
}
