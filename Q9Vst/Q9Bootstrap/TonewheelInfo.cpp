#include "TonewheelInfo.h"

#include <memory>

#include "Q9Vst/Q9Audio/TonewheelFile.h"
#include "TonewheelFileBytes.h"

TonewheelInfo::TonewheelInfo() = default;

TonewheelInfo::TonewheelInfo(IFileName* from)
{
    copyFile(from);
    if (!file.Get())
        return;  // out of memory, already reported
    const std::vector<uint8_t> bytes = readTonewheelFileBytes(file.Get());
    TonewheelFile::Header header;
    // A header cut short tells nothing, not even its magic number: the file
    // counts as damaged, as one with no bytes at all does.
    if (!TonewheelFile::readHeader(bytes, header))
        header = {};
    magic = header.magic;
    secondValue = header.reserved;
    setId = header.id;
    kind = header.kind;
    name = TStr(header.name.c_str());
    const auto staging = std::make_unique<TonewheelSet>();
    playable = TonewheelFile::readSet(bytes, header, *staging) == TonewheelFile::Verdict::ok;
}

TonewheelInfo::TonewheelInfo(const TonewheelInfo& other)
{
    *this = other;
}

TonewheelInfo& TonewheelInfo::operator=(const TonewheelInfo& other)
{
    if (this == &other)
        return *this;
    copyFile(other.file.Get());
    magic = other.magic;
    secondValue = other.secondValue;
    setId = other.setId;
    kind = other.kind;
    name = other.name;
    menuPosition = other.menuPosition;
    playable = other.playable;
    return *this;
}

TonewheelInfo::~TonewheelInfo() = default;

void TonewheelInfo::copyFile(IFileName* from)
{
    if (!from) {
        file.Reset(nullptr);
        return;
    }
    file.Reset(IFileName::FromBase(IFileName::New()));
    if (!file.Get())
        return;
    // The whole name, with its extension as spelled on disk.
    file->CopyFrom(*from);
    file->SetType(from->GetType());
}
