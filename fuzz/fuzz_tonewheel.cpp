// Tonewheel-set files from outside: reading any bytes either refuses them or
// gives a set the engine can play without reading outside its samples.
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "TonewheelFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const auto set = std::make_unique<TonewheelSet>();
    TonewheelFile::Header header;
    TonewheelFile::readHeader({data, size}, header);
    if (TonewheelFile::readSet({data, size}, header, *set) == TonewheelFile::Verdict::ok && !set->isPlayable())
        std::abort();
    return 0;
}
