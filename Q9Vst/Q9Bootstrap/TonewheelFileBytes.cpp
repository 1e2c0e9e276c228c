/*
 * Reads a tonewheel file into memory in 64 KiB pieces and stops at kMostBytes, so any excess is
 * never read.
 */
#include "TonewheelFileBytes.h"

#include <algorithm>

#include "Q9Vst/Q9Audio/TonewheelFile.h"
#include "src/base/EPtr.h"
#include "src/base/IFile.h"

namespace {

constexpr std::size_t kMostReservedWords = 65536;
constexpr std::size_t kMostBytes = TonewheelFile::kHeaderBytes + TonewheelFile::kTablesBytes + 4 * kMostReservedWords +
    TonewheelFile::kCounterTablesBytes + TonewheelSet::kSampleAreaBytes;
constexpr int kPiece = 65536;

}  // namespace

std::vector<uint8_t> readTonewheelFileBytes(IFileName* name)
{
    EPtr<IFile> file(IFile::FromBase(IFile::New()));
    if (!file.Get())
        return {};  // out of memory, already reported
    file->OpenRead(name);
    std::vector<uint8_t> bytes;
    while (bytes.size() < kMostBytes) {
        const std::size_t at = bytes.size();
        // Each pass grows by one piece, or up to the cap. A 100000-byte file reads 65536 bytes,
        // then 34464, and that short read ends the loop.
        bytes.resize(std::min(at + kPiece, kMostBytes));
        const int got = file->ReadRaw(bytes.data() + at, int(bytes.size() - at));
        // A negative read count counts as zero bytes and also ends the loop.
        bytes.resize(at + std::size_t(std::max(got, 0)));
        if (bytes.size() < at + kPiece)
            break;
    }
    file->Close();
    return bytes;
}
