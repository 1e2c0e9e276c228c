// Feeds outside bytes to the typed reader the way chunks and files reach it:
// the tag through both readers, then a sequence of typed reads whose choice
// comes from the data itself. Any outcome is fine except a crash, a hang or
// a read outside the data.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "EPtr.h"
#include "IMemoryFile.h"
#include "StreamTag.h"

namespace {

template <class T> void ReadArray(TInOut& in, int count, int (TInOut::*read)(T*, int))
{
    std::vector<T> values(static_cast<std::size_t>(count));
    (in.*read)(values.data(), count);
}

void ReadTyped(TInOut& in)
{
    for (int step = 0; step < 64 && !in.Failed(); ++step) {
        unsigned char choice = 0;
        if (in.ReadBytes(&choice, 1) != 1) {
            return;
        }
        int count = choice >> 3;
        switch (choice & 7) {
        case 0: {
            TStr text;
            in.ReadString(text);
            break;
        }
        case 1:
            ReadArray(in, count, &TInOut::ReadDoubles);
            break;
        case 2:
            ReadArray(in, count, &TInOut::ReadLongs);
            break;
        case 3:
            ReadArray(in, count, &TInOut::ReadShorts);
            break;
        case 4:
            ReadArray(in, count, &TInOut::ReadFloats);
            break;
        case 5: {
            std::int32_t value = 0;
            in.ReadInt32(value);
            break;
        }
        case 6:
            in.SetMacText(count & 1);
            break;
        default:
            in.SetByteOrder(count & 1);
            break;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The host's bytes are read in place; a copy of exactly size bytes lets
    // the address sanitizer see any read past them.
    std::vector<std::uint8_t> bytes(data, data + size);
    EPtr<IFileName> name;
    name->SetCodes(
        reinterpret_cast<std::intptr_t>(bytes.data() ? bytes.data() : data), static_cast<std::intptr_t>(size));
    EPtr<IMemoryFile> file(IMemoryFile::FromBase(IMemoryFile::New()));
    for (bool hostReader : {true, false}) {
        if (!file->OpenRead(name.Get())) {
            return 0;
        }
        try {
            if (hostReader) {
                ReadFileTag(*file.Get());
            } else if (!TryReadFileTag(*file.Get())) {
                continue;
            }
            ReadTyped(*file.Get());
        } catch (int) {
        }
    }
    return 0;
}
