// Every bitmap of the plug-in: resource id, size and number of images.
#pragma once

#include <cairo.h>

#include <functional>
#include <vector>

struct ArtPiece {
    int id;
    int width;
    int height;
    int images;
    // Paints one image into (0, 0)-(width, height / images).
    std::function<void(cairo_t*, int image, double w, double h)> paint;
};

std::vector<ArtPiece> artTable();
