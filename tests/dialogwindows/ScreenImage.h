#pragma once

// What a test's own windows show on the screen, read back pixel by pixel.
#include <FL/Fl_Window.H>

#include <algorithm>
#include <vector>

// An RGB picture; dark where text or lines are drawn.
struct Image {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    bool Dark(int x, int y) const
    {
        const unsigned char* p = &rgb[3 * (y * width + x)];
        return p[0] + p[1] + p[2] < 3 * 96;
    }
    int DarkCount() const
    {
        int count = 0;
        for (int x = 0; x < width; ++x)
            for (int y = 0; y < height; ++y)
                count += Dark(x, y);
        return count;
    }
    // The first and the last column that hold ink; -1 for none.
    int FirstInk() const
    {
        for (int x = 0; x < width; ++x)
            for (int y = 0; y < height; ++y)
                if (Dark(x, y))
                    return x;
        return -1;
    }
    int LastInk() const
    {
        for (int x = width - 1; x >= 0; --x)
            for (int y = 0; y < height; ++y)
                if (Dark(x, y))
                    return x;
        return -1;
    }
    int InkWidth() const { return FirstInk() < 0 ? 0 : LastInk() - FirstInk() + 1; }
    bool operator==(const Image&) const = default;
};

// What the window shows in this rectangle of its own.
Image Grab(Fl_Window& window, int x, int y, int w, int h);
// The shown window with this title, or null.
Fl_Window* WindowTitled(const char* title);
