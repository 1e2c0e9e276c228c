// Drawbars, switches, knobs, displays, the expression pedal and the menu
// buttons.
#include "Painters.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

void knobBody(cairo_t* cr, double cx, double cy, double radius, Rgb body)
{
    cairo_pattern_t* shade = cairo_pattern_create_radial(cx - radius / 3, cy - radius / 3, radius / 6, cx, cy, radius);
    const Rgb light = mix(body, {1, 1, 1}, 0.35);
    cairo_pattern_add_color_stop_rgb(shade, 0, light.r, light.g, light.b);
    cairo_pattern_add_color_stop_rgb(shade, 1, body.r, body.g, body.b);
    cairo_arc(cr, cx, cy, radius, 0, 2 * kPi);
    cairo_set_source(cr, shade);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(shade);
    setColour(cr, {0, 0, 0});
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

// Angle of a knob's pointer: t 0 at the lower left, 1 at the lower right.
double pointerAngle(double t)
{
    return kPi * 0.75 + t * kPi * 1.5;
}

void pointer(cairo_t* cr, double cx, double cy, double from, double to, double t, Rgb colour, double width)
{
    const double a = pointerAngle(t);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    setColour(cr, colour);
    cairo_move_to(cr, cx + from * std::cos(a), cy + from * std::sin(a));
    cairo_line_to(cr, cx + to * std::cos(a), cy + to * std::sin(a));
    cairo_stroke(cr);
}

void scale(cairo_t* cr, double cx, double cy, double radius, int steps)
{
    setColour(cr, kLabel, 0.8);
    for (int i = 0; i < steps; ++i) {
        const double a = pointerAngle(steps > 1 ? i / double(steps - 1) : 0);
        cairo_arc(cr, cx + radius * std::cos(a), cy + radius * std::sin(a), 0.9, 0, 2 * kPi);
        cairo_fill(cr);
    }
}

}  // namespace

void paintDrawbar(cairo_t* cr, int image, double w, double h, Rgb tip)
{
    consoleSurface(cr, 0, 0, w, h, 7);
    const double unit = (h - 4) / 11.0;  // eight steps, and the tip
    const double tipHeight = unit * 2.6;
    const double shaft = 2 + image * unit;
    // The slot in the console.
    setColour(cr, {0.02, 0.02, 0.02});
    cairo_rectangle(cr, 1, 0, w - 2, 3);
    cairo_fill(cr);
    // The shaft, marked with the steps pulled out.
    if (image > 0) {
        shadedRect(cr, w / 2 - w * 0.2, 0, w * 0.4, shaft, rgb(196, 190, 176));
        for (int step = 1; step <= image; ++step) {
            const double y = shaft - step * unit;
            setColour(cr, {0.1, 0.1, 0.1});
            cairo_rectangle(cr, w / 2 - w * 0.2, std::round(y), w * 0.4, 1);
            cairo_fill(cr);
        }
    }
    // The tip, with the step number pulled out.
    shadedRect(cr, 1, shaft, w - 2, tipHeight, tip, 2.5);
    const bool lightTip = tip.r + tip.g + tip.b > 1.5;
    label(cr, std::to_string(image), w / 2, shaft + tipHeight / 2, std::max(7.0, w * 0.45),
        lightTip ? Rgb {0.1, 0.1, 0.1} : Rgb {0.95, 0.95, 0.9});
}

void paintTab(cairo_t* cr, int image, double w, double h, const std::string& text)
{
    consoleSurface(cr, 0, 0, w, h, 11);
    const Rgb colour = image == 2 ? rgb(214, 64, 40) : image == 1 ? rgb(150, 60, 45) : rgb(92, 84, 78);
    const double inset = image == 1 ? 2.5 : 1.5;
    const double tabTop = image == 2 ? 1 : h * 0.18;
    shadedRect(cr, inset, tabTop, w - 2 * inset, h - tabTop - 1 - (image == 2 ? h * 0.16 : 0), colour, 3);
    // The lamp: dark when off, dim while pressed, bright when on.
    const Rgb lamp = image == 2 ? rgb(255, 220, 90) : image == 1 ? rgb(140, 110, 40) : rgb(40, 36, 30);
    cairo_arc(cr, w / 2, tabTop + std::min(w, h) * 0.2, std::max(2.0, w * 0.1), 0, 2 * kPi);
    setColour(cr, lamp);
    cairo_fill(cr);
    if (!text.empty())
        label(cr, text, w / 2, h * 0.62, std::min(11.0, w / 5), image == 0 ? kLabel : Rgb {1, 1, 1});
}

void paintRotorSwitch(cairo_t* cr, int image, double w, double h)
{
    consoleSurface(cr, 0, 0, w, h, 13);
    shadedRect(cr, 1, 1, w - 2, h - 2, rgb(50, 46, 42), 4);
    const double size = std::min(12.0, h * 0.3);
    const bool fast = image == 2;
    label(cr, "SLOW", w * 0.25, h * 0.3, size, fast ? rgb(120, 112, 100) : rgb(255, 220, 90));
    label(cr, "FAST", w * 0.75, h * 0.3, size, fast ? rgb(255, 220, 90) : rgb(120, 112, 100));
    // The lever: left for slow, upright while pressed, right for fast.
    const double cx = w / 2;
    const double cy = h * 0.92;
    const double angle = image == 0 ? -2.3 : image == 1 ? -kPi / 2 : -0.84;
    const double length = h * 0.55;
    cairo_set_line_width(cr, std::max(4.0, w * 0.06));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    setColour(cr, rgb(220, 214, 200));
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx + length * std::cos(angle), cy + length * std::sin(angle));
    cairo_stroke(cr);
    knobBody(cr, cx, cy, h * 0.12, rgb(30, 30, 30));
}

// A knob on the console with its scale of steps dots; the pointer starts
// at inner x radius from the centre and stands at t (0..1) of the turn.
namespace {

struct Dial {
    double cx;
    double cy;
    double radius;
};

Dial dial(cairo_t* cr, double w, double h, double drop, double inset, int steps, Rgb body, double inner, double t)
{
    consoleSurface(cr, 0, 0, w, h, steps);
    const Dial d {w / 2, h / 2 + drop, std::min(w, h) / 2 - inset};
    scale(cr, d.cx, d.cy, d.radius + 2.5, steps);
    knobBody(cr, d.cx, d.cy, d.radius, body);
    pointer(cr, d.cx, d.cy, d.radius * inner, d.radius - 1, t, rgb(245, 240, 225), 2);
    return d;
}

}  // namespace

void paintKnob(cairo_t* cr, int image, int images, double w, double h)
{
    dial(cr, w, h, 0, 4, 11, rgb(28, 27, 26), 0.25, image / double(images - 1));
}

void paintHarmonicKnob(cairo_t* cr, int image, double w, double h)
{
    dial(cr, w, h, 3, 5, 9, rgb(120, 30, 26), 0.25, image / 8.0);
    label(cr, std::to_string(image + 1), w - 5, 5, 8, kLabel);
}

void paintBankKnob(cairo_t* cr, int image, double w, double h, bool storeMode)
{
    const Dial d = dial(cr, w, h, 0, 4, 10, storeMode ? rgb(150, 30, 24) : rgb(28, 27, 26), 0.6, image / 9.0);
    // Banks count from 1, as the bank field shows them.
    label(cr, std::to_string(image + 1), d.cx, d.cy, 12, rgb(255, 220, 90));
}

void paintModeKnob(cairo_t* cr, int image, double w, double h)
{
    static const char* const kModes[] = {"V1", "C1", "V2", "C2", "V3", "C3"};
    const Dial d = dial(cr, w, h, 0, 5, 6, rgb(28, 27, 26), 0.65, image / 5.0);
    label(cr, kModes[image], d.cx, d.cy, 10, rgb(255, 220, 90));
}

void paintDisplay(cairo_t* cr, int image, double w, double h)
{
    consoleSurface(cr, 0, 0, w, h, 31);
    const double cx = w / 2;
    const double cy = h / 2;
    cairo_set_line_width(cr, 3);
    for (int segment = 0; segment < 10; ++segment) {
        const double a = -kPi / 2 + segment * 2 * kPi / 10;
        setColour(cr, segment < image ? rgb(255, 200, 60) : rgb(60, 50, 35));
        cairo_arc(cr, cx, cy, w / 2 - 3, a + 0.08, a + 2 * kPi / 10 - 0.08);
        cairo_stroke(cr);
    }
}

void paintExpression(cairo_t* cr, int image, int images, double w, double h)
{
    consoleSurface(cr, 0, 0, w, h, 37);
    const double t = image / double(images - 1);
    // The shoe tilts forward as it opens: its plate grows shorter and lighter.
    const double plate = h * (0.92 - 0.3 * t);
    const double top = h - plate - 2;
    shadedRect(cr, w * 0.12, top, w * 0.76, plate, mix(rgb(40, 38, 36), rgb(110, 104, 96), t), 5);
    setColour(cr, {0, 0, 0}, 0.6);
    cairo_set_line_width(cr, 1);
    for (double y = top + 6; y < h - 6; y += 5) {
        cairo_move_to(cr, w * 0.2, y + 0.5);
        cairo_line_to(cr, w * 0.8, y + 0.5);
    }
    cairo_stroke(cr);
    // A level bar at the side shows how far it is open.
    setColour(cr, rgb(60, 50, 35));
    cairo_rectangle(cr, w - 5, 3, 3, h - 6);
    cairo_fill(cr);
    setColour(cr, rgb(255, 200, 60));
    cairo_rectangle(cr, w - 5, 3 + (h - 6) * (1 - t), 3, (h - 6) * t);
    cairo_fill(cr);
}

void paintMenuButton(cairo_t* cr, int image, double w, double h, const std::string& text, Rgb accent)
{
    setColour(cr, rgb(24, 22, 20));
    cairo_paint(cr);
    shadedRect(cr, 1, 1, w - 2, h - 2, image ? accent : rgb(58, 54, 50), 3);
    // The label is centred in the room left of the arrow, in the one size
    // at which every menu's label keeps 3 pixels clear of it.
    constexpr double kArrowLeft = 14;
    constexpr double kMargin = 3;
    const double room = w - kArrowLeft - 2 * kMargin;
    double size = 11;
    for (const char* menu : {"File", "Store", "Keyboard", "Tones", "View"})
        size = std::min(size, fittedSize(cr, menu, 11, room));
    label(cr, text, kMargin + room / 2, h / 2, size, image ? Rgb {1, 1, 1} : kLabel);
    // The arrow of a menu.
    setColour(cr, image ? Rgb {1, 1, 1} : kLabel);
    cairo_move_to(cr, w - kArrowLeft, h / 2 - 2);
    cairo_line_to(cr, w - 6, h / 2 - 2);
    cairo_line_to(cr, w - 10, h / 2 + 3);
    cairo_close_path(cr);
    cairo_fill(cr);
}
