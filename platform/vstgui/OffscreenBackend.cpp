/*
 * Simulates a window for tests: each poll advances a fake clock, takes the next scripted pointer
 * state, delivers queued keys and turns a new button press into a frame mouseDown. Drawing lands
 * in an RGB24 image surface that tests read by pixel or save as PNG, and popups record what they
 * showed and return queued answers.
 */
#include "OffscreenBackend.h"

#include "CFrame.h"

#include <string_view>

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
    // The clock starts at 1000 and moves 10 ms per poll whatever timeoutMs is.
    clock += 10;
    // Only the mouse buttons, not modifier bits, decide whether a press started.
    const int before = current.buttons & (kLButton | kMButton | kRButton);
    if (pending.empty()) {
        // With the script used up the pointer stays where it was and all buttons read released.
        current.buttons = 0;
    } else {
        current = pending.front();
        pending.pop_front();
    }
    if (onPoll)
        onPoll(*this);
    // Keys stop if one of them closes the frame; those left wait for a later poll.
    while (!keys.empty() && !frame.isClosed()) {
        const VstKeyCode key = keys.front();
        keys.pop_front();
        frame.onKeyDown(key);
    }
    // A press is sent only on the change from no buttons to some, so an entry repeated over
    // several polls is one held press, as a drag needs.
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
    // RGB24 keeps each pixel in 32 bits with the top byte unused, hence the mask.
    return reinterpret_cast<const std::uint32_t*>(data + y * stride)[x] & 0xFFFFFF;
}

bool OffscreenBackend::writePng(const std::string& path) const
{
    return cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

void OffscreenBackend::type(const std::string& text, unsigned char finish)
{
    // UTF-8 to code points; the text comes from the tests themselves.
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte alone gives the sequence length; 0xC3, for one, starts two bytes.
        const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // Keeps the lead's payload bits: the mask is 0x1F for length 2, 0x0F for 3 and 0x07 for 4.
        char32_t c = length == 1 ? lead : lead & (0x3F >> (length - 1));
        // A sequence cut short at the end of the text uses only the bytes present.
        for (int k = 1; k < length && i + k < text.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        keys.push_back({static_cast<VstInt32>(c), 0, 0});
        i += length;
    }
    if (finish)
        keys.push_back({0, finish, 0});
}

int OffscreenBackend::popupMenu(const std::vector<CMenuItem>& items, const CRect& button)
{
    shownMenu = items;
    shownBelow = button;
    ++menuCount;
    // Without a queued answer the popup counts as dismissed.
    if (menuAnswers.empty())
        return -1;
    const int answer = menuAnswers.front();
    menuAnswers.pop_front();
    return answer;
}
