// The two page backgrounds and the about picture.
#include "Painters.h"

#include <string>

namespace {

const Rgb kWood = {0.45, 0.25, 0.12};
const Rgb kGroup = {0.85, 0.70, 0.40};

// The strip along the top: menus lie on it, the program popup is drawn here.
void topStrip(cairo_t* cr, double w)
{
    // A dark 20-pixel band across the full width, under the menus.
    setColour(cr, rgb(24, 22, 20));
    cairo_rectangle(cr, 0, 0, w, 20);
    cairo_fill(cr);
    // A small button 26 pixels wide at x 24, with a down-pointing triangle on it.
    shadedRect(cr, 24, 0, 26, 18, rgb(70, 64, 58), 3);
    setColour(cr, kLabel);
    cairo_move_to(cr, 31, 6);
    cairo_line_to(cr, 43, 6);
    cairo_line_to(cr, 37, 13);
    cairo_close_path(cr);
    cairo_fill(cr);
    label(cr, "ORVEX  Q9", w - 60, 10, 11, kGroup);
}

void footages(cairo_t* cr, double left, int count, double pitch, double y, double size)
{
    // Nine footages from 16 to 1; count must not exceed 9. The pedal groups pass 6 and so show 16
    // through 2.
    static const char* const kFootage[] = {"16", "5⅓", "8", "4", "2⅔", "2", "1⅗", "1⅓", "1"};
    // Each label is centred in its own slot: with left 169 and pitch 17, the first label sits at
    // 177.5.
    for (int i = 0; i < count; ++i)
        label(cr, kFootage[i], left + pitch * i + pitch / 2, y, size, kLabel, false);
}

void twoLines(cairo_t* cr, const char* first, const char* second, double cx, double y)
{
    label(cr, first, cx, y, 6.5, kLabel);
    label(cr, second, cx, y + 8, 6.5, kLabel);
}

// Translucent black, so the console surface shows through darkened.
void groove(cairo_t* cr, double x, double y, double w, double h)
{
    setColour(cr, {0, 0, 0}, 0.55);
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
}

}  // namespace

void paintKeyboardPage(cairo_t* cr, double w, double h)
{
    wood(cr, 0, 0, w, h, kWood, 1);
    consoleSurface(cr, 14, 20, w - 28, 132, 2);
    topStrip(cr, w);
    // Drawbar groups with their footages.
    label(cr, "PEDAL", 169 + 51, 34, 9, kGroup);
    label(cr, "LOWER", 291 + 76, 34, 9, kGroup);
    label(cr, "UPPER", 464 + 76, 34, 9, kGroup);
    footages(cr, 169, 6, 17, 48, 7.5);
    footages(cr, 291, 9, 17, 48, 7.5);
    footages(cr, 464, 9, 17, 48, 7.5);
    // Each groove is 2 pixels left of its footage row and 4 pixels wider than it: 6 × 17 + 4 =
    // 106, and 9 × 17 + 4 = 157.
    groove(cr, 167, 60, 106, 15);
    groove(cr, 289, 60, 157, 15);
    groove(cr, 462, 60, 157, 15);
    // Switch and knob labels above their controls.
    twoLines(cr, "LOW", "VIB", 68, 86);
    twoLines(cr, "UP", "VIB", 96, 86);
    twoLines(cr, "VIB", "MODE", 135, 86);
    twoLines(cr, "PERC", "ON", 640, 86);
    twoLines(cr, "DRIVE", "ON", 668, 86);
    twoLines(cr, "ROTOR", "ON", 696, 86);
    twoLines(cr, "VELO", "ON", 724, 86);
    // Key beds of the manuals and the preset rows.
    setColour(cr, rgb(12, 10, 9));
    // Both beds go into one path and are filled together; the upper bed ends at 238 and the lower
    // at 336.
    cairo_rectangle(cr, 64, 152, 676, 86);
    cairo_rectangle(cr, 64, 252, 676, 84);
    cairo_fill(cr);
    // Red strips 3 pixels high run along the bottom edge of each bed, starting at 238 and 336.
    setColour(cr, rgb(120, 30, 24));
    cairo_rectangle(cr, 64, 238, 676, 3);
    cairo_rectangle(cr, 64, 336, 676, 3);
    cairo_fill(cr);
    // A separate console panel left of the beds, the same height as the beds plus their strips
    // (152 to 338).
    consoleSurface(cr, 14, 152, 50, 186, 3);
    label(cr, "BANK", 42, 162, 8, kGroup);
    // The pedal board and the expression shoe.
    setColour(cr, rgb(20, 16, 12));
    // Dark board behind the pedals, 504 × 101 pixels.
    cairo_rectangle(cr, 178, 360, 504, 101);
    cairo_fill(cr);
    label(cr, "PEDALS", 380, 351, 8, kGroup);
    label(cr, "EXPRESSION", 634, 351, 8, kGroup);
    label(cr, "ROTOR SPEED", 109, 340, 8, kGroup);
}

void paintControlPage(cairo_t* cr, double w, double h)
{
    wood(cr, 0, 0, w, h, kWood, 4);
    consoleSurface(cr, 14, 20, w - 28, h - 34, 5);
    topStrip(cr, w);
    // The program fields' frames and labels.
    label(cr, "PROGRAM", 262, 36, 8, kGroup);
    label(cr, "BANK", 354.5, 50, 7, kGroup);
    label(cr, "NAME", 400, 36, 8, kGroup);
    setColour(cr, rgb(37, 35, 32));
    cairo_rectangle(cr, 289, 30, 33, 12);
    cairo_rectangle(cr, 338, 30, 33, 12);
    cairo_rectangle(cr, 421, 30, 146, 12);
    cairo_fill(cr);
    // Section names and the knobs' labels under them.
    label(cr, "PERCUSSION", 140, 70, 9, kGroup);
    label(cr, "VIBRATO", 140, 146, 9, kGroup);
    label(cr, "DRIVE / TONE", 300, 70, 9, kGroup);
    label(cr, "ROTARY", 490, 70, 9, kGroup);
    label(cr, "OUTPUT", 670, 70, 9, kGroup);
    struct Knob {
        const char* name;
        int x;
        int y;
    };
    static const Knob kKnobs[] = {{"VOLUME", 69, 89}, {"DECAY", 117, 89}, {"HARM", 174, 82}, {"MIX", 69, 155},
        {"DEPTH", 117, 155}, {"CLICK", 174, 155}, {"DRIVE", 274, 89}, {"LEVEL", 323, 89}, {"BODY", 274, 145},
        {"BRIGHT", 323, 145}, {"TR SLOW", 399, 89}, {"TR FAST", 448, 89}, {"TR ACC", 496, 89}, {"TR TONE", 545, 89},
        {"BS SLOW", 399, 155}, {"BS FAST", 448, 155}, {"BS ACC", 496, 155}, {"BS TONE", 545, 155}, {"BALANCE", 627, 89},
        {"PAN", 676, 89}, {"SPREAD", 627, 145}, {"DISTANCE", 676, 145}};
    // Labels are centred 17.5 pixels right of the knob's x. HARM sits at 82 and gets 47 below it
    // instead of 40, so its label lands at 129, level with those of the knobs at 89.
    for (const Knob& knob : kKnobs)
        label(cr, knob.name, knob.x + 17.5, knob.y + (knob.y == 82 ? 47 : 40), 7, kLabel);
    label(cr, "DRV", 260, 118, 7, kLabel);
    label(cr, "TREB", 386, 118, 7, kLabel);
    label(cr, "BASS", 386, 183, 7, kLabel);
    // Drawbar groups.
    label(cr, "PEDAL", 57 + 78, 232, 9, kGroup);
    label(cr, "LOWER", 233 + 117, 232, 9, kGroup);
    label(cr, "UPPER", 487 + 117, 232, 9, kGroup);
    footages(cr, 57, 6, 26, 245, 8);
    footages(cr, 233, 9, 26, 245, 8);
    footages(cr, 487, 9, 26, 245, 8);
    label(cr, "ROTOR SPEED", 243, 484, 7, kGroup);
    label(cr, "EXPR", 576, 484, 7, kGroup);
}

void paintAbout(cairo_t* cr, double w, double h)
{
    wood(cr, 0, 0, w, h, kWood, 9);
    consoleSurface(cr, 10, 10, w - 20, h - 20, 10);
    label(cr, "ORVEX", 200, 40, 22, kGroup);
    label(cr, "Q9 Tonewheel Organ", 200, 83, 18, kLabel);
    label(cr, "Version", 460, 56, 11, kLabel, false);
    // The version number is written into this box by the editor.
    shadedRect(cr, 410, 67, 100, 32, rgb(236, 228, 204), 3);
    label(cr, "Two manuals, pedals, percussion, vibrato and chorus,", w / 2, 150, 11, kLabel, false);
    label(cr, "overdrive and rotary speaker.", w / 2, 168, 11, kLabel, false);
    label(cr, "Click the picture to close.", w / 2, 240, 10, kGroup, false);
}
