/*
 * Writes and reads the session file. WriteSession streams the fields in order, and ParseSession
 * walks the same order over a byte buffer through ByteSpan, which applies the tag's byte order to
 * every later number and refuses reads past the end. ReadSessionBytes loads the file in 64 KiB
 * blocks and stops once it outgrows kMaxSessionFile. Stream and file errors arrive as thrown ints,
 * which the readers catch and clear, so neither reader raises.
 */
#include "SessionFile.h"

#include "src/base/EPtr.h"
#include "src/base/ErrorScheme.h"
#include "src/base/IFile.h"
#include "src/base/StreamTag.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr char kTitle[] = "Q9 Session File";
// The title's length without its closing null; the reader requires exactly this.
constexpr std::int32_t kTitleLength = sizeof kTitle - 1;
constexpr std::uint32_t kVersion = 100;
// Tag, title, version, text and the six numbers around them.
constexpr std::size_t kMaxSessionFile = kMaxSessionChunk + 4096 + TInOut::kMaxStringLength;

// The file's bytes as a stream, so that the tag sets the byte order of the
// numbers after it; knows how many bytes are left.
class ByteSpan : public TInOut {
public:
    ByteSpan(const std::uint8_t* bytes, std::size_t size) : bytes_(bytes), size_(size) { }

    int WriteRaw(const void*, int) override { return 0; }
    int ReadRaw(void* data, int n) override
    {
        // A negative request reads nothing, and no read goes past the end.
        const std::size_t count = std::min(static_cast<std::size_t>(std::max(n, 0)), Left());
        if (count > 0)
            std::memcpy(data, bytes_ + position_, count);
        position_ += count;
        return static_cast<int>(count);
    }
    std::size_t Left() const { return size_ - position_; }
    const std::uint8_t* Here() const { return bytes_ + position_; }
    void Skip(std::size_t n) { position_ += std::min(n, Left()); }

    // A whole 32-bit number in the file's byte order; false at the end.
    bool Read(std::int32_t& value)
    {
        // Checking for four bytes first keeps ReadInt32 from a short read.
        if (Left() < 4)
            return false;
        ReadInt32(value);
        return true;
    }

private:
    const std::uint8_t* bytes_;
    std::size_t size_;
    std::size_t position_ = 0;
};

bool IsChannel(std::int32_t channel)
{
    return channel >= -1 && channel <= 15;
}

bool ReadTag(ByteSpan& in)
{
    try {
        ReadFileTag(in);
        return true;
    } catch (int) {
        // The error is caught and cleared, so a bad tag yields only a false answer.
        ClearPending();
        return false;
    }
}

}  // namespace

void WriteSession(TInOut& out, const TSession& session)
{
    WriteFileTag(out);
    out.WriteString(kTitle);
    out.WriteInt(static_cast<std::int32_t>(kVersion));
    out.WriteString("");
    out.WriteInt(session.upper).WriteInt(session.lower).WriteInt(session.pedal);
    out.WriteInt(static_cast<std::int32_t>(session.filter)).WriteInt(session.through);
    out.WriteInt(static_cast<std::int32_t>(session.chunk.size()));
    out.WriteBytes(session.chunk.data(), static_cast<int>(session.chunk.size()));
}

bool ParseSession(const std::uint8_t* bytes, std::size_t size, TSession& session)
{
    ByteSpan in(bytes, size);
    if (!ReadTag(in))
        return false;
    std::int32_t titleLength = 0;
    // The length field must match exactly before the bytes are compared in place.
    if (!in.Read(titleLength) || titleLength != kTitleLength || in.Left() < std::size_t(kTitleLength) ||
        std::memcmp(in.Here(), kTitle, kTitleLength) != 0)
        return false;
    in.Skip(kTitleLength);
    std::int32_t version = 0;
    // Newer versions are refused; a negative one turns huge as unsigned, -1 becoming 4294967295,
    // and is refused too.
    if (!in.Read(version) || static_cast<std::uint32_t>(version) > kVersion)
        return false;
    std::int32_t textLength = 0;
    // The text is checked against the stream's string limit and the bytes left, then skipped
    // unread.
    if (!in.Read(textLength) || textLength < 0 || textLength > TInOut::kMaxStringLength ||
        std::size_t(textLength) > in.Left())
        return false;
    in.Skip(static_cast<std::size_t>(textLength));
    // Fields are read into a local so that a failure leaves session as it was.
    TSession read;
    std::int32_t filter = 0, length = 0;
    if (!in.Read(read.upper) || !in.Read(read.lower) || !in.Read(read.pedal) || !in.Read(filter) ||
        !in.Read(read.through) || !in.Read(length))
        return false;
    if (!IsChannel(read.upper) || !IsChannel(read.lower) || !IsChannel(read.pedal))
        return false;
    if (length <= 0 || length > kMaxSessionChunk || std::size_t(length) > in.Left())
        return false;
    read.filter = static_cast<std::uint32_t>(filter);
    // Bytes after the chunk are ignored.
    read.chunk.assign(in.Here(), in.Here() + length);
    session = std::move(read);
    return true;
}

bool ReadSessionBytes(IFileName* name, std::vector<std::uint8_t>& bytes)
{
    EPtr<IFile> file(IFile::FromBase(IFile::New()));
    if (!file.Get())
        return false;
    try {
        file->OpenRead(name);
        std::vector<std::uint8_t> all;
        std::uint8_t block[65536];
        for (;;) {
            const int got = file->ReadBytes(block, sizeof block);
            all.insert(all.end(), block, block + got);
            // The size is checked after each block, so at most one block beyond the limit is ever
            // held.
            if (all.size() > kMaxSessionFile)
                return false;
            // A short block ends the file: 70000 bytes arrive as 65536 then 4464, and 4464 ends
            // the loop.
            if (got < static_cast<int>(sizeof block))
                break;
        }
        file->Close();
        bytes = std::move(all);
        return true;
    } catch (int) {
        ClearPending();
        return false;
    }
}
