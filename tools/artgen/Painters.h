// The painters of the artwork. Each paints one image of a strip into the
// rectangle (0, 0)-(w, h); image counts from the top of the strip.
#pragma once

#include "ArtCanvas.h"

#include <string>

// Full pictures.
void paintKeyboardPage(cairo_t* cr, double w, double h);
void paintControlPage(cairo_t* cr, double w, double h);
void paintAbout(cairo_t* cr, double w, double h);

// Drawbars pulled out by image steps of eight; tip in its footage colour.
void paintDrawbar(cairo_t* cr, int image, double w, double h, Rgb tip);
// Switches: image 0 off, 1 pressed, 2 on.
void paintTab(cairo_t* cr, int image, double w, double h, const std::string& text);
void paintRotorSwitch(cairo_t* cr, int image, double w, double h);
// Knobs: a pointer turning over 270 degrees from image 0 to the last.
void paintKnob(cairo_t* cr, int image, int images, double w, double h);
void paintHarmonicKnob(cairo_t* cr, int image, double w, double h);
void paintBankKnob(cairo_t* cr, int image, double w, double h, bool storeMode);
void paintModeKnob(cairo_t* cr, int image, double w, double h);
// A ring of ten segments, image k lights k of them.
void paintDisplay(cairo_t* cr, int image, double w, double h);
void paintExpression(cairo_t* cr, int image, int images, double w, double h);
// Image 0 at rest, image 1 while its menu is open.
void paintMenuButton(cairo_t* cr, int image, double w, double h, const std::string& text, Rgb accent);

// Keys: image 0 at rest, image 1 lit. Preset keys are the reverse colours.
void paintWhiteKey(cairo_t* cr, int image, double w, double h, bool preset);
void paintBlackKey(cairo_t* cr, int image, double w, double h, bool preset);
void paintPedal(cairo_t* cr, int image, double w, double h, bool sharp);
