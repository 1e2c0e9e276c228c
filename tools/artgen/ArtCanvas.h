// Drawing helpers shared by the painters of the plug-in's artwork.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>

struct Rgb {
    double r;
    double g;
    double b;
};

// The colour that the editor's kit makes see-through.
constexpr Rgb kKeyColour {1.0, 0.0, 1.0};
constexpr Rgb kConsole {0.13, 0.12, 0.11};
constexpr Rgb kLabel {0.93, 0.90, 0.80};

Rgb rgb(int r, int g, int b);
Rgb mix(Rgb a, Rgb b, double t);
void setColour(cairo_t* cr, Rgb c, double alpha = 1.0);
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double radius);
// A vertical highlight gradient over a rectangle: lighter at the top.
void shadedRect(cairo_t* cr, double x, double y, double w, double h, Rgb base, double radius = 0);
// Wood with grain lines; seed chooses the grain.
void wood(cairo_t* cr, double x, double y, double w, double h, Rgb base, std::uint32_t seed);
// A slightly textured dark console surface.
void consoleSurface(cairo_t* cr, double x, double y, double w, double h, std::uint32_t seed);
// Text centred on (cx, cy), bold or not, size in pixels.
void label(cairo_t* cr, const std::string& text, double cx, double cy, double size, Rgb colour, bool bold = true);
// The largest size up to size at which label draws text at most width
// pixels wide.
double fittedSize(cairo_t* cr, const std::string& text, double size, double width, bool bold = true);
// A deterministic sequence of numbers in 0..1.
class Grain {
public:
    explicit Grain(std::uint32_t seed) : state(seed * 2654435761u + 1) { }
    double next()
    {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) / 16777216.0;
    }

private:
    std::uint32_t state;
};
