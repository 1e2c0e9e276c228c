/*
 * Decodes artwork PNGs into Cairo image surfaces and keeps them reference-counted. A process-wide
 * provider, stored atomically, maps an id to PNG bytes. create streams those bytes to Cairo
 * through a cursor over the span and returns a bitmap holding one reference, which forget
 * releases. A keyed copy is built on first request and cached until the bitmap is deleted.
 */
#include "CBitmap.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <new>

namespace {

// Every editor sets it as it is made, and instances may be made on several
// threads at once.
std::atomic<CBitmap::ResourceProvider> provider {nullptr};

struct PngReader {
    std::span<const unsigned char> bytes;
    std::size_t at = 0;
};

// Cairo asks for exact lengths. A request that would run past the end of the span fails the decode
// instead of reading beyond it.
cairo_status_t readPng(void* closure, unsigned char* data, unsigned int length)
{
    auto* reader = static_cast<PngReader*>(closure);
    if (reader->bytes.size() - reader->at < length)
        return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, reader->bytes.data() + reader->at, length);
    reader->at += length;
    return CAIRO_STATUS_SUCCESS;
}

// Compared with the low 24 bits of each pixel, its RGB part, with alpha ignored.
constexpr std::uint32_t kKeyColour = 0xFF00FF;

}  // namespace

void CBitmap::setResourceProvider(ResourceProvider newProvider)
{
    provider = newProvider;
}

CBitmap* CBitmap::create(int resourceId)
{
    // Loaded once, so the null check and the call use the same provider even if another thread
    // sets one meanwhile.
    const ResourceProvider resources = provider.load();
    if (!resources)
        return nullptr;
    PngReader reader {resources(resourceId)};
    if (reader.bytes.empty())
        return nullptr;
    cairo_surface_t* png = cairo_image_surface_create_from_png_stream(readPng, &reader);
    if (cairo_surface_status(png) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(png);
        return nullptr;
    }
    // If allocation fails, the decoded surface is released here, since no bitmap took it.
    auto* bitmap = new (std::nothrow) CBitmap(resourceId, png);
    if (!bitmap)
        cairo_surface_destroy(png);
    return bitmap;
}

CBitmap::CBitmap(int id, cairo_surface_t* surface)
    : id(id), width(cairo_image_surface_get_width(surface)), height(cairo_image_surface_get_height(surface)),
      opaque(surface)
{
}

CBitmap::~CBitmap()
{
    cairo_surface_destroy(opaque);
    if (keyed)
        cairo_surface_destroy(keyed);
}

void CBitmap::forget()
{
    // Deletes on reaching zero, so the pointer is invalid after the holder's last forget.
    if (--references == 0)
        delete this;
}

cairo_surface_t* CBitmap::keyedSurface()
{
    if (keyed)
        return keyed;
    cairo_surface_t* made = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(made) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(made);
        // When the copy cannot be made, the opaque surface is returned uncached, and the next call
        // tries again.
        return opaque;
    }
    // Flushed before its raw data is read, so pending drawing has reached memory.
    cairo_surface_flush(opaque);
    const unsigned char* from = cairo_image_surface_get_data(opaque);
    unsigned char* to = cairo_image_surface_get_data(made);
    const int fromStride = cairo_image_surface_get_stride(opaque);
    const int toStride = cairo_image_surface_get_stride(made);
    for (int y = 0; y < height; ++y) {
        const auto* source = reinterpret_cast<const std::uint32_t*>(from + y * fromStride);
        auto* target = reinterpret_cast<std::uint32_t*>(to + y * toStride);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t rgb = source[x] & 0xFFFFFF;
            // The key colour becomes 0, fully transparent. Every other pixel keeps its RGB with
            // alpha forced to 0xFF.
            target[x] = rgb == kKeyColour ? 0 : (0xFF000000u | rgb);
        }
    }
    // Tells Cairo the pixel data was written directly, so cached copies of it are dropped.
    cairo_surface_mark_dirty(made);
    keyed = made;
    return keyed;
}
