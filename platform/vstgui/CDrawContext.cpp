/*
 * Draws into the frame's Cairo context: bitmaps, filled polygons and rectangles, outlines and
 * single lines of text. Each call is bracketed by save and restore, so its clip, source and line
 * width do not carry over to the next call. Text arrives in Windows-1252 and is converted to UTF-8
 * before Cairo measures or shows it. The mouse queries pass straight through to the frame.
 */
#include "CDrawContext.h"

#include "CFrame.h"
#include "Cp1252.h"

namespace {

void setColour(cairo_t* cr, CColor c)
{
    cairo_set_source_rgba(cr, c.red / 255.0, c.green / 255.0, c.blue / 255.0, c.alpha / 255.0);
}

void selectFont(cairo_t* cr, CFontId font)
{
    // kNormalFont is bold at size 12. Every other id, kNormalFontSmall included, is regular at
    // size 10.
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
        font == kNormalFont ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, font == kNormalFont ? 12 : 10);
}

}  // namespace

void CDrawContext::drawBitmap(CBitmap* bitmap, const CRect& dest, CPoint offset, bool transparent)
{
    if (!bitmap || dest.isEmpty())
        return;
    cairo_save(cr);
    cairo_rectangle(cr, dest.left, dest.top, dest.width(), dest.height());
    cairo_clip(cr);
    cairo_surface_t* source = transparent ? bitmap->keyedSurface() : bitmap->opaqueSurface();
    // Places the surface so bitmap pixel (offset.x, offset.y) lands at dest's top-left. With dest
    // at (10, 20) and offset (0, 30), bitmap row 30 is drawn at y 20, and the clip shows only
    // dest.
    cairo_set_source_surface(cr, source, dest.left - offset.x, dest.top - offset.y);
    // Nearest filtering keeps pixel edges hard, with no blending between neighbours.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
    cairo_restore(cr);
}

void CDrawContext::fillPolygon(const CPoint* points, int count, CColor colour)
{
    if (count < 3)
        return;
    cairo_save(cr);
    cairo_move_to(cr, points[0].x, points[0].y);
    for (int i = 1; i < count; ++i)
        cairo_line_to(cr, points[i].x, points[i].y);
    cairo_close_path(cr);
    setColour(cr, colour);
    cairo_set_line_width(cr, 1);
    // The fill keeps the path so the stroke can trace it. The one-pixel stroke in the same colour
    // also covers the edge pixels the fill touches only in part.
    cairo_fill_preserve(cr);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void CDrawContext::fillRect(const CRect& rect, CColor colour)
{
    cairo_save(cr);
    cairo_rectangle(cr, rect.left, rect.top, rect.width(), rect.height());
    setColour(cr, colour);
    cairo_fill(cr);
    cairo_restore(cr);
}

void CDrawContext::frameRect(const CRect& rect, CColor colour)
{
    cairo_save(cr);
    // Half-pixel offsets put the line on pixel centres, so it covers whole pixels. A rect from 0
    // to 10 gets lines at 0.5 and 9.5, its outermost columns.
    cairo_rectangle(cr, rect.left + 0.5, rect.top + 0.5, rect.width() - 1, rect.height() - 1);
    setColour(cr, colour);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void CDrawContext::drawString(const char* text, const CRect& rect, CFontId font, CColor colour, bool centred)
{
    const std::string utf8 = cp1252ToUtf8(text);
    cairo_save(cr);
    cairo_rectangle(cr, rect.left, rect.top, rect.width(), rect.height());
    cairo_clip(cr);
    selectFont(cr, font);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, utf8.c_str(), &extents);
    cairo_font_extents_t font_extents;
    cairo_font_extents(cr, &font_extents);
    // Centred text wider than the rectangle starts at its left, so that its
    // beginning shows.
    const double room = rect.width() - extents.x_advance;
    // Centred text starts half the spare width in, but only when at least two pixels are spare.
    // Otherwise it starts one pixel in from the left.
    const double x = centred && room >= 2 ? rect.left + room / 2 : rect.left + 1;
    // Centres the span from ascent to descent vertically. With height 16, ascent 10 and descent 2,
    // the baseline is (16 + 10 - 2) / 2 = 12 below the top.
    const double y = rect.top + (rect.height() + font_extents.ascent - font_extents.descent) / 2;
    setColour(cr, colour);
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, utf8.c_str());
    cairo_restore(cr);
}

double CDrawContext::textWidth(const char* text, CFontId font)
{
    const std::string utf8 = cp1252ToUtf8(text);
    cairo_save(cr);
    selectFont(cr, font);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, utf8.c_str(), &extents);
    cairo_restore(cr);
    // x_advance is where the next glyph would start, not the ink's width, so trailing spaces
    // count.
    return extents.x_advance;
}

int CDrawContext::getMouseButtons() const
{
    return frame->buttons();
}

void CDrawContext::getMouseLocation(CPoint& where) const
{
    where = frame->pointer();
}
