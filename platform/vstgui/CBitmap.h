// A bitmap of the plug-in's artwork, decoded from the PNG bytes that the
// resource provider hands out by id. Counted: whoever keeps a bitmap calls
// remember, and forget when done; the last forget deletes it. Pixels of the
// key colour (magenta) are see-through where a view asks for transparency.
#pragma once

#include <cairo.h>

#include <cstddef>
#include <span>

class CBitmap {
public:
    // The PNG bytes of a resource id, empty when there is none.
    using ResourceProvider = std::span<const unsigned char> (*)(int id);
    static void setResourceProvider(ResourceProvider provider);

    // Null when the resource is missing or cannot be decoded. Starts with
    // one reference, the creator's.
    static CBitmap* create(int resourceId);

    int getWidth() const { return width; }
    int getHeight() const { return height; }
    int getResourceId() const { return id; }
    void remember() { ++references; }
    void forget();
    int referenceCount() const { return references; }

    cairo_surface_t* opaqueSurface() const { return opaque; }
    // The same picture with key-coloured pixels fully transparent; made on
    // the first call.
    cairo_surface_t* keyedSurface();

private:
    CBitmap(int id, cairo_surface_t* surface);
    ~CBitmap();

    int id;
    int width;
    int height;
    int references = 1;
    cairo_surface_t* opaque;
    cairo_surface_t* keyed = nullptr;
};
