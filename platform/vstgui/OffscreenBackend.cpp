#include "OffscreenBackend.h"

#include "CFrame.h"

OffscreenBackend::OffscreenBackend(int width, int height)
    : surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height))
{
}

OffscreenBackend::~OffscreenBackend()
{
    cairo_surface_destroy(surface);
}

void OffscreenBackend::script(std::initializer_list<Input> inputs)
{
    pending.insert(pending.end(), inputs.begin(), inputs.end());
}

void OffscreenBackend::poll(CFrame& frame, int timeoutMs)
{
    clock += 10;
    const int before = current.buttons & (kLButton | kMButton | kRButton);
    if (pending.empty()) {
        current.buttons = 0;
    } else {
        current = pending.front();
        pending.pop_front();
    }
    if (onPoll)
        onPoll(*this);
    if (!before && (current.buttons & (kLButton | kMButton | kRButton)))
        frame.mouseDown({current.x, current.y}, current.buttons);
}

void OffscreenBackend::present(cairo_surface_t* backBuffer, const CRect& area)
{
    copyArea(surface, backBuffer, area);
    ++presents;
}

std::uint32_t OffscreenBackend::pixel(int x, int y) const
{
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    return reinterpret_cast<const std::uint32_t*>(data + y * stride)[x] & 0xFFFFFF;
}

bool OffscreenBackend::writePng(const std::string& path) const
{
    return cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
}
