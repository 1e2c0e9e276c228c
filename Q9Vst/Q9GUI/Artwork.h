// The editor's bitmaps, drawn by artgen and embedded in the plug-in: the PNG
// bytes of a resource id, empty for an id that has none.
#pragma once

#include <cstddef>
#include <span>

std::span<const unsigned char> q9Artwork(int id);
