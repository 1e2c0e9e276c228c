#pragma once

#include <cstdint>

#include "TStr.h"

// The typed stream every file and memory stream is built on: numbers in
// either byte order (little-endian, the machine's own, by default), strings
// with a 32-bit length prefix, and a text mode for strings written on a
// Macintosh. A concrete stream supplies only the two raw operations.
//
// Nothing fails silently: a read that gets fewer bytes than asked (the end of
// the data) and a write that puts fewer bytes than given mark the stream as
// failed, and the mark stays until ClearFailed (opening a file or a memory
// file clears it). A reader checks Failed() after reading a record. A string
// whose stored length is negative, above kMaxStringLength or longer than the
// data left is refused with the invalid-file message (raised).
class TInOut {
public:
    static constexpr int kMaxStringLength = 9999;

    TInOut() = default;
    TInOut(const TInOut&) = delete;
    TInOut& operator=(const TInOut&) = delete;
    virtual ~TInOut() noexcept(false) = default;

    // 0 = little-endian, 1 = big-endian.
    virtual void SetByteOrder(int order);
    int ByteOrder() const { return byteOrder_; }

    // Writes n bytes to the device; answers the number written.
    virtual int WriteRaw(const void* data, int n) = 0;
    // Each answers what the raw write answered (bytes).
    virtual int WriteDoubles(const double* v, int n);
    virtual int WriteLongs(const std::int32_t* v, int n);
    virtual int WriteInts(const std::int32_t* v, int n);
    virtual int WriteShorts(const std::int16_t* v, int n);
    virtual int WriteFloats(const float* v, int n);
    virtual int WriteBytes(const void* data, int n);

    // Reads up to n bytes; answers the number read (fewer at the end).
    virtual int ReadRaw(void* data, int n) = 0;
    // Each answers the number of whole values read.
    virtual int ReadDoubles(double* v, int n);
    virtual int ReadLongs(std::int32_t* v, int n);
    virtual int ReadInts(std::int32_t* v, int n);
    virtual int ReadShorts(std::int16_t* v, int n);
    virtual int ReadFloats(float* v, int n);
    // Answers the byte count.
    virtual int ReadBytes(void* data, int n);

    virtual int IsMacText() const { return macText_; }
    virtual int IsPCText() const { return pcText_; }
    virtual void SetMacText(int on) { macText_ = on; }
    virtual void SetPCText(int on) { pcText_ = on; }

    // The low byte of v.
    TInOut& WriteInt8(int v);
    TInOut& WriteLong(std::int32_t v);
    TInOut& WriteInt(std::int32_t v);
    TInOut& WriteFloat(float v);
    // The length (characters, no NUL) as int32, then the characters. Always
    // PC text.
    TInOut& WriteString(const TStr& s);
    // Leaves v unchanged when fewer than 4 bytes are left.
    TInOut& ReadInt32(std::int32_t& v);
    TInOut& ReadFloat(float& v);
    // In Mac-text mode line ends become CR LF and the German letters are
    // mapped to the PC character set. Leaves s unchanged when refused.
    TInOut& ReadString(TStr& s);

    int Failed() const { return failed_; }
    void ClearFailed() { failed_ = 0; }

protected:
    void MarkFailed() { failed_ = 1; }

private:
    template <class T> int WriteValues(const T* v, int n);
    template <class T> int ReadValues(T* v, int n);

    std::int32_t byteOrder_ = 0;
    std::int32_t macText_ = 0;
    std::int32_t pcText_ = 0;
    std::int32_t failed_ = 0;
};
