// Manual keys, preset keys and pedals. The right column and the lower
// corners of the manual keys are the key colour, so the key bed shows
// between them.
#include "Painters.h"

namespace {

const Rgb kLitKey = {1.0, 0.78, 0.35};

// Fills the whole image with kKeyColour, then draws the key one column narrower. The right column
// therefore stays key-bed colour and separates neighbouring keys. The fill is a vertical gradient,
// darkened by 18% in the first 8% and the last 10% of the height.
void keyShape(cairo_t* cr, double w, double h, Rgb colour, double radius)
{
    setColour(cr, kKeyColour);
    cairo_paint(cr);
    cairo_pattern_t* shade = cairo_pattern_create_linear(0, 0, 0, h);
    const Rgb end = mix(colour, {0, 0, 0}, 0.18);
    cairo_pattern_add_color_stop_rgb(shade, 0, end.r, end.g, end.b);
    cairo_pattern_add_color_stop_rgb(shade, 0.08, colour.r, colour.g, colour.b);
    cairo_pattern_add_color_stop_rgb(shade, 0.9, colour.r, colour.g, colour.b);
    cairo_pattern_add_color_stop_rgb(shade, 1, end.r, end.g, end.b);
    // Straight top, rounded front corners; one column left for the gap.
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, w - 1, 0);
    cairo_line_to(cr, w - 1, h - radius);
    // Both control points sit on the corner, which makes a rounded corner about radius pixels long
    // on each side.
    cairo_curve_to(cr, w - 1, h, w - 1, h, w - 1 - radius, h);
    cairo_line_to(cr, radius, h);
    cairo_curve_to(cr, 0, h, 0, h, 0, h - radius);
    cairo_close_path(cr);
    cairo_set_source(cr, shade);
    // Antialiasing is off so the key edges land on whole pixels. It is turned back to the default
    // afterwards, because the context goes on to other painters.
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_fill(cr);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
    cairo_pattern_destroy(shade);
}

}  // namespace

void paintWhiteKey(cairo_t* cr, int image, double w, double h, bool preset)
{
    const Rgb rest = preset ? rgb(36, 34, 33) : rgb(238, 232, 214);
    // A lit playing key moves 75% of the way from ivory toward kLitKey. A lit preset key uses its
    // own fixed orange.
    const Rgb lit = preset ? rgb(230, 150, 50) : mix(rest, kLitKey, 0.75);
    keyShape(cr, w, h, image ? lit : rest, 2);
}

void paintBlackKey(cairo_t* cr, int image, double w, double h, bool preset)
{
    const Rgb rest = preset ? rgb(232, 226, 208) : rgb(26, 24, 23);
    const Rgb lit = preset ? rgb(255, 176, 60) : rgb(190, 110, 30);
    setColour(cr, {0, 0, 0});
    cairo_paint(cr);
    // Inset one pixel on each side and one row short at the bottom, so the black background shows
    // around the key.
    shadedRect(cr, 1, 0, w - 2, h - 1, image ? lit : rest, 1.5);
    // The lighter top face nearer the player.
    setColour(cr, {1, 1, 1}, image ? 0.25 : 0.12);
    // The band runs from 82% to 94% of the height, brighter when lit: alpha 0.25 against 0.12 at
    // rest.
    cairo_rectangle(cr, 2, h - h * 0.18, w - 4, h * 0.12);
    cairo_fill(cr);
}

void paintPedal(cairo_t* cr, int image, double w, double h, bool sharp)
{
    setColour(cr, rgb(20, 16, 12));
    cairo_paint(cr);
    const Rgb rest = sharp ? rgb(44, 30, 20) : rgb(196, 150, 96);
    const Rgb lit = sharp ? rgb(200, 110, 30) : rgb(255, 196, 110);
    // A sharp pedal starts at the top and covers 55% of the height. A natural pedal starts at 5%
    // and covers 95%, and it alone gets the shadow line at 56%.
    const double top = sharp ? 0 : h * 0.05;
    const double length = sharp ? h * 0.55 : h * 0.95;
    shadedRect(cr, 1, top, w - 2, length, image ? lit : rest, 2);
    if (sharp)
        return;
    setColour(cr, {0, 0, 0}, 0.3);
    cairo_rectangle(cr, 2, h * 0.56, w - 4, 1);
    cairo_fill(cr);
}
