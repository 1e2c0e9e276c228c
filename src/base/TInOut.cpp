/*
 * Implements the typed reads and writes of TInOut on top of the two raw operations. Multi-byte
 * values are reversed byte by byte when the stream is big-endian: in fixed-size chunks on write
 * and in place on read. Short raw transfers and bad counts set the failed mark. Strings are a
 * 32-bit length followed by their bytes, and Mac-text strings are translated on read.
 */
#include "TInOut.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>

#include "ErrorScheme.h"
#include "StreamTag.h"

namespace {

template <class T> T Reversed(T value)
{
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    std::reverse(bytes, bytes + sizeof(T));
    std::memcpy(&value, bytes, sizeof(T));
    return value;
}

// Values swapped for a big-endian stream pass through a buffer of this many
// bytes, so that no write allocates.
constexpr int kSwapBytes = 4096;

}  // namespace

void TInOut::SetByteOrder(int order)
{
    byteOrder_ = order;
}

template <class T> int TInOut::WriteValues(const T* v, int n)
{
    // The count is checked so that n * sizeof(T) cannot overflow int; for doubles at most INT_MAX
    // / 8 values are accepted.
    if (n < 0 || n > INT_MAX / static_cast<int>(sizeof(T))) {
        MarkFailed();
        return 0;
    }
    if (byteOrder_ == 0) {
        return WriteBytes(v, n * static_cast<int>(sizeof(T)));
    }
    // With 4096 bytes per chunk, a chunk holds 512 doubles or 2048 shorts, so 1000 doubles are
    // written as 512 and then 488.
    constexpr int perChunk = kSwapBytes / sizeof(T);
    T swapped[perChunk];
    int written = 0;
    for (int done = 0; done < n; done += perChunk) {
        int count = std::min(perChunk, n - done);
        std::transform(v + done, v + done + count, swapped, Reversed<T>);
        int bytes = WriteBytes(swapped, count * static_cast<int>(sizeof(T)));
        written += bytes;
        // A short write has already marked the stream failed, so the remaining chunks are skipped.
        if (bytes < count * static_cast<int>(sizeof(T))) {
            break;
        }
    }
    return written;
}

template <class T> int TInOut::ReadValues(T* v, int n)
{
    if (n < 0 || n > INT_MAX / static_cast<int>(sizeof(T))) {
        MarkFailed();
        return 0;
    }
    // A partial trailing value is dropped by the division: 6 bytes read for two int32 values
    // answers 1, and only that whole value is swapped.
    int count = ReadBytes(v, n * static_cast<int>(sizeof(T))) / static_cast<int>(sizeof(T));
    if (byteOrder_ != 0) {
        std::transform(v, v + count, v, Reversed<T>);
    }
    return count;
}

int TInOut::WriteDoubles(const double* v, int n)
{
    return WriteValues(v, n);
}
int TInOut::WriteLongs(const std::int32_t* v, int n)
{
    return WriteValues(v, n);
}
int TInOut::WriteInts(const std::int32_t* v, int n)
{
    return WriteValues(v, n);
}
int TInOut::WriteShorts(const std::int16_t* v, int n)
{
    return WriteValues(v, n);
}
int TInOut::WriteFloats(const float* v, int n)
{
    return WriteValues(v, n);
}

int TInOut::WriteBytes(const void* data, int n)
{
    if (n <= 0) {
        if (n < 0) {
            MarkFailed();
        }
        return 0;
    }
    int written = WriteRaw(data, n);
    if (written < n) {
        MarkFailed();
    }
    return written;
}

int TInOut::ReadDoubles(double* v, int n)
{
    return ReadValues(v, n);
}
int TInOut::ReadLongs(std::int32_t* v, int n)
{
    return ReadValues(v, n);
}
int TInOut::ReadInts(std::int32_t* v, int n)
{
    return ReadValues(v, n);
}
int TInOut::ReadShorts(std::int16_t* v, int n)
{
    return ReadValues(v, n);
}
int TInOut::ReadFloats(float* v, int n)
{
    return ReadValues(v, n);
}

int TInOut::ReadBytes(void* data, int n)
{
    if (n <= 0) {
        if (n < 0) {
            MarkFailed();
        }
        return 0;
    }
    // A negative raw answer counts as nothing read and still marks the failure.
    int got = std::max(0, ReadRaw(data, n));
    if (got < n) {
        MarkFailed();
    }
    return got;
}

TInOut& TInOut::WriteInt8(int v)
{
    unsigned char byte = static_cast<unsigned char>(v);
    WriteBytes(&byte, 1);
    return *this;
}

TInOut& TInOut::WriteLong(std::int32_t v)
{
    WriteLongs(&v, 1);
    return *this;
}

TInOut& TInOut::WriteInt(std::int32_t v)
{
    WriteInts(&v, 1);
    return *this;
}

TInOut& TInOut::WriteFloat(float v)
{
    WriteFloats(&v, 1);
    return *this;
}

TInOut& TInOut::WriteString(const TStr& s)
{
    // The length goes through WriteLong and so follows the byte order, while the characters are
    // written as raw bytes.
    WriteLong(s.Length());
    WriteBytes(s.Text(), s.Length());
    return *this;
}

TInOut& TInOut::ReadInt32(std::int32_t& v)
{
    std::int32_t read = 0;
    if (ReadLongs(&read, 1) == 1) {
        v = read;
    }
    return *this;
}

TInOut& TInOut::ReadFloat(float& v)
{
    float read = 0;
    if (ReadFloats(&read, 1) == 1) {
        v = read;
    }
    return *this;
}

TInOut& TInOut::ReadString(TStr& s)
{
    std::int32_t length = 0;
    if (ReadLongs(&length, 1) != 1) {
        return *this;
    }
    // The length is checked before the buffer is allocated, so a corrupt prefix cannot ask for a
    // huge buffer.
    if (length < 0 || length > kMaxStringLength) {
        MarkFailed();
        RaiseError(InvalidFileMessage);
    }
    std::string text(static_cast<std::size_t>(length), '\0');
    if (ReadBytes(text.data(), length) < length) {
        RaiseError(InvalidFileMessage);
    }
    TStr result(text.c_str());
    if (IsMacText()) {
        // Line ends are widened before the characters are mapped, and each table pair turns one
        // byte into another across the whole string.
        result.ReplaceAll("\n", "\r\n");
        static constexpr unsigned char kMacToPC[][2] = {
            {0x80, 0xC4}, {0x8A, 0xE4}, {0x85, 0xD6}, {0x9A, 0xF6}, {0x86, 0xDC}, {0x9F, 0xFC}, {0xA7, 0xDF}};
        for (const auto& [mac, pc] : kMacToPC) {
            result.ReplaceChar(static_cast<char>(mac), static_cast<char>(pc));
        }
    }
    s = result;
    return *this;
}
