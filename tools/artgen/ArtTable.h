// Every bitmap of the plug-in: the editor's resource (id, size, number of
// images) with its painter.
#pragma once

#include "EditorBitmaps.h"

#include <cairo.h>

#include <functional>
#include <vector>

struct ArtPiece : BitmapResource {
    // Paints one image into (0, 0)-(width, height / images).
    std::function<void(cairo_t*, int image, double w, double h)> paint;
};

std::vector<ArtPiece> artTable();
