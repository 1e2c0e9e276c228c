/*
 * Fills a block with one repeated byte through memset.
 */
#include "FillBytes.h"

#include <cstring>

void FillBytes(void* destination, int value, unsigned n)
{
    std::memset(destination, value & 0xff, n);
}
