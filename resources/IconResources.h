#pragma once

#include <cstdint>

// An icon of the host: premultiplied ARGB pixels, row by row.
struct TIconImage {
    int width = 0;
    int height = 0;
    const std::uint32_t* pixels = nullptr;
};

// The host's icons by resource id (HostResource::kMainIcon: the main
// window's); an unknown id gives an empty image. Drawn by artgen at build
// time.
TIconImage LoadIconResource(int id);
