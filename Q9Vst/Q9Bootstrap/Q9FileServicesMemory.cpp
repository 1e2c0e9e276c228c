/*
 * A file kept in memory and found through a file name's two codes, an address and a size. OpenRead
 * reads the memory those codes give without owning it. OpenWrite allocates an owned, zero-filled
 * buffer that grows in kGrowth steps, and after each change of size it writes the buffer's address
 * and size back into the file's own name. Close frees any owned buffer and sets those codes to
 * zero.
 */
#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <new>

#include "IMemoryFile.h"
#include "src/base/EPtr.h"
#include "src/base/Factory.h"
#include "src/base/OutOfMemory.h"

namespace {

class TMemoryFile : public TBase, public IMemoryFile {
public:
    ~TMemoryFile() noexcept(false) override = default;

    int WriteRaw(const void* data, int n) override;
    int ReadRaw(void* data, int n) override;

    bool OpenRead(IFileName* name) override;
    bool OpenWrite(IFileName* name) override;
    bool OpenReadWrite(IFileName*) override { return false; }
    void Close() override;
    TStr& GetPath(TStr& out) override { return out = TStr(); }
    int Tell() override { return position_; }
    bool Seek(int position) override;
    bool IsOpen() override { return buffer_ != nullptr; }
    IFileName* GetName() override { return name_.Get(); }

private:
    enum Mode { kReading = 0, kWriting = 1, kClosed = 3 };

    // Makes the capacity cover end bytes (write mode); false after the
    // out-of-memory report, with the buffer unchanged.
    bool Reserve(int end);
    void Publish();
    void Started(IFileName* name);

    EPtr<IFileName> name_;
    int position_ = 0;
    unsigned char* buffer_ = nullptr;
    std::unique_ptr<unsigned char[]> owned_;
    int capacity_ = 0;
    int size_ = 0;
    Mode mode_ = kClosed;
};

void TMemoryFile::Publish()
{
    name_->SetCodes(reinterpret_cast<std::intptr_t>(buffer_), size_);
}

void TMemoryFile::Started(IFileName* name)
{
    name_->Assign(*name);
    position_ = 0;
    ClearFailed();
    SetByteOrder(0);
    SetMacText(0);
    SetPCText(0);
    Publish();
}

bool TMemoryFile::OpenRead(IFileName* name)
{
    Close();
    std::intptr_t address = 0;
    std::intptr_t size = 0;
    // A name without codes, or with a size outside 0..INT_MAX, is refused, and the file is already
    // closed by then.
    if (!name->GetCodes(address, size) || size < 0 || size > INT_MAX) {
        return false;
    }
    buffer_ = reinterpret_cast<unsigned char*>(address);
    size_ = capacity_ = static_cast<int>(size);
    mode_ = kReading;
    Started(name);
    return true;
}

bool TMemoryFile::OpenWrite(IFileName* name)
{
    // The buffer is allocated before Close, so an out-of-memory failure leaves any file that is
    // open as it was.
    std::unique_ptr<unsigned char[]> fresh(new (std::nothrow) unsigned char[kGrowth]());
    if (!fresh) {
        ReportOutOfMemory();
        return false;
    }
    Close();
    owned_ = std::move(fresh);
    buffer_ = owned_.get();
    capacity_ = kGrowth;
    size_ = 0;
    mode_ = kWriting;
    Started(name);
    return true;
}

void TMemoryFile::Close()
{
    owned_.reset();
    buffer_ = nullptr;
    position_ = size_ = capacity_ = 0;
    mode_ = kClosed;
    name_->SetCodes(0, 0);
}

bool TMemoryFile::Reserve(int end)
{
    if (end <= capacity_) {
        return true;
    }
    // Rounds up to whole growth units: an end one byte past two units gives units 3. The new
    // buffer is zero-filled, so bytes skipped by a Seek read back as zero.
    int units = end / kGrowth + (end % kGrowth ? 1 : 0);
    std::unique_ptr<unsigned char[]> grown(
        new (std::nothrow) unsigned char[static_cast<std::size_t>(units) * kGrowth]());
    if (!grown) {
        ReportOutOfMemory();
        return false;
    }
    std::memcpy(grown.get(), buffer_, static_cast<std::size_t>(capacity_));
    owned_ = std::move(grown);
    buffer_ = owned_.get();
    capacity_ = units * kGrowth;
    return true;
}

int TMemoryFile::WriteRaw(const void* data, int n)
{
    // All or nothing: the wrong mode, a count of zero or less, a position plus n past INT_MAX, or
    // a failed growth writes no byte and returns 0.
    if (mode_ != kWriting || n <= 0 || n > INT_MAX - position_ || !Reserve(position_ + n)) {
        return 0;
    }
    std::memcpy(buffer_ + position_, data, static_cast<std::size_t>(n));
    position_ += n;
    size_ = std::max(size_, position_);
    Publish();
    return n;
}

int TMemoryFile::ReadRaw(void* data, int n)
{
    if (mode_ != kReading || n <= 0) {
        return 0;
    }
    // A read stops short at the end: size 10, position 8 and n 5 read 2 bytes. The count is never
    // negative, because in read mode capacity equals size and Seek stops at capacity.
    int count = std::min(n, size_ - position_);
    std::memcpy(data, buffer_ + position_, static_cast<std::size_t>(count));
    position_ += count;
    return count;
}

bool TMemoryFile::Seek(int position)
{
    // Reading refuses any position past the data. Writing grows the buffer to reach the position
    // and counts the skipped bytes into the size.
    if (position < 0 || mode_ == kClosed || (position > capacity_ && (mode_ == kReading || !Reserve(position)))) {
        return false;
    }
    position_ = position;
    if (mode_ == kWriting) {
        size_ = std::max(size_, position);
        Publish();
    }
    return true;
}

}  // namespace

IBase* IMemoryFile::New()
{
    return NewObject<TMemoryFile>();
}

IMemoryFile* IMemoryFile::FromBase(IBase* base)
{
    return FromBaseCast<IMemoryFile>(base);
}
