// Drawing into the frame's back buffer with Cairo, and the mouse state that
// views read while they track a drag.
#pragma once

#include "CBitmap.h"
#include "VguiGeometry.h"

#include <cairo.h>

class CFrame;

// The kit's two fonts, of one family.
enum CFontId : int { kNormalFont = 1, kNormalFontSmall = 5 };

class CDrawContext {
public:
    CDrawContext(CFrame* frame, cairo_t* cairo) : frame(frame), cr(cairo) { }

    cairo_t* cairo() const { return cr; }
    CFrame* getFrame() const { return frame; }

    // Part of bitmap starting at offset, into dest; with transparent, the
    // key colour shows what lies beneath.
    void drawBitmap(CBitmap* bitmap, const CRect& dest, CPoint offset = {}, bool transparent = false);
    void fillPolygon(const CPoint* points, int count, CColor colour);
    void fillRect(const CRect& rect, CColor colour);
    // A one-pixel outline just inside rect.
    void frameRect(const CRect& rect, CColor colour);
    // One line of Windows-1252 text, vertically centred in rect;
    // left-aligned one pixel in from the left edge, or centred.
    void drawString(const char* text, const CRect& rect, CFontId font, CColor colour, bool centred);
    // How far a Windows-1252 text advances in that font.
    double textWidth(const char* text, CFontId font);

    int getMouseButtons() const;
    void getMouseLocation(CPoint& where) const;

private:
    CFrame* frame;
    cairo_t* cr;
};
