/*
 * Cairo drawing helpers for painting artwork: byte colours and mixing, rounded and gradient-shaded
 * rectangles, wood grain and speckled console surfaces, and measured, fitted and centred text.
 * wood and consoleSurface clip to their rectangle between save and restore, so they never draw
 * outside it and leave the context's state as it was. Their randomness comes from Grain seeded by
 * the caller, so the same seed always paints the same picture.
 */
#include "ArtCanvas.h"

#include <cmath>
#include <numbers>

Rgb rgb(int r, int g, int b)
{
    // Maps 0..255 to cairo's 0..1; 255 gives 1.0 and 51 gives 0.2.
    return {r / 255.0, g / 255.0, b / 255.0};
}

Rgb mix(Rgb a, Rgb b, double t)
{
    // Linear blend: t = 0 gives a and t = 1 gives b. Moving 0.5 a quarter of the way toward 1
    // gives 0.625.
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

void setColour(cairo_t* cr, Rgb c, double alpha)
{
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double radius)
{
    // A radius of zero or less draws square corners.
    if (radius <= 0) {
        cairo_rectangle(cr, x, y, w, h);
        return;
    }
    const double pi = std::numbers::pi;
    // A new sub-path keeps the first arc from being joined to an earlier current point. The four
    // quarter arcs run clockwise from the top right, and each cairo_arc adds the straight edge
    // from the previous arc's end.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - radius, y + radius, radius, -pi / 2, 0);
    cairo_arc(cr, x + w - radius, y + h - radius, radius, 0, pi / 2);
    cairo_arc(cr, x + radius, y + h - radius, radius, pi / 2, pi);
    cairo_arc(cr, x + radius, y + radius, radius, pi, 3 * pi / 2);
    cairo_close_path(cr);
}

void shadedRect(cairo_t* cr, double x, double y, double w, double h, Rgb base, double radius)
{
    // The gradient runs down the rectangle's own height: light at the top, base colour halfway,
    // darker at the bottom.
    cairo_pattern_t* shade = cairo_pattern_create_linear(0, y, 0, y + h);
    const Rgb light = mix(base, {1, 1, 1}, 0.25);
    const Rgb dark = mix(base, {0, 0, 0}, 0.3);
    cairo_pattern_add_color_stop_rgb(shade, 0, light.r, light.g, light.b);
    cairo_pattern_add_color_stop_rgb(shade, 0.5, base.r, base.g, base.b);
    cairo_pattern_add_color_stop_rgb(shade, 1, dark.r, dark.g, dark.b);
    roundedRect(cr, x, y, w, h, radius);
    cairo_set_source(cr, shade);
    cairo_fill(cr);
    // The pattern is released only after the fill that uses it.
    cairo_pattern_destroy(shade);
}

void wood(cairo_t* cr, double x, double y, double w, double h, Rgb base, std::uint32_t seed)
{
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    setColour(cr, base);
    cairo_paint(cr);
    Grain grain(seed);
    cairo_set_line_width(cr, 1);
    // Grain runs horizontally, in waves of darker and lighter lines.
    for (double line = y; line < y + h; line += 1.5 + grain.next() * 2.5) {
        const double shade = grain.next();
        // Shades below 0.5 darken toward brown by 0.25 to 0.4. Shades above lighten toward a pale
        // tone by 0 to 0.125.
        setColour(cr,
            shade < 0.5 ? mix(base, {0.1, 0.05, 0.02}, 0.25 + shade * 0.3)
                        : mix(base, {1.0, 0.85, 0.6}, (shade - 0.5) * 0.25),
            0.6);
        const double phase = grain.next() * 6.283;
        const double depth = 1 + grain.next() * 2;
        cairo_move_to(cr, x, line);
        for (double along = x; along <= x + w; along += 8)
            cairo_line_to(cr, along, line + depth * std::sin(phase + along / 37.0));
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

void consoleSurface(cairo_t* cr, double x, double y, double w, double h, std::uint32_t seed)
{
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    setColour(cr, kConsole);
    cairo_paint(cr);
    Grain grain(seed);
    // One speck per 40 square pixels: a 200 by 100 area gets 500 specks, each black or warm grey
    // at a quarter opacity.
    for (int i = 0; i < static_cast<int>(w * h / 40); ++i) {
        setColour(cr, grain.next() < 0.5 ? Rgb {0, 0, 0} : Rgb {0.3, 0.28, 0.25}, 0.25);
        cairo_rectangle(cr, x + grain.next() * w, y + grain.next() * h, 1, 1);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

namespace {

cairo_text_extents_t measure(cairo_t* cr, const std::string& text, double size, bool bold)
{
    // The face and size are selected here, so the measurement matches what label then draws with
    // the same settings.
    cairo_select_font_face(
        cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    return extents;
}

}  // namespace

double fittedSize(cairo_t* cr, const std::string& text, double size, double width, bool bold)
{
    const double wide = measure(cr, text, size, bold).width;
    // If the text is too wide, the size is scaled by width over measured width and rounded down to
    // a half pixel. At size 14, with 120 pixels measured against 100 allowed, 11.67 becomes 11.5.
    return wide > width ? std::floor(size * width / wide * 2) / 2 : size;
}

void label(cairo_t* cr, const std::string& text, double cx, double cy, double size, Rgb colour, bool bold)
{
    const cairo_text_extents_t extents = measure(cr, text, size, bold);
    // The pen moves back half the advance, centring the text on cx. A baseline 0.36 of the size
    // below cy puts the text's middle near cy, and rounding keeps it on whole pixels.
    cairo_move_to(cr, std::round(cx - extents.x_advance / 2), std::round(cy + size * 0.36));
    setColour(cr, colour);
    cairo_show_text(cr, text.c_str());
}
