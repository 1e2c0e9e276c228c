#pragma once

#include "src/base/IBase.h"
#include "src/base/IFileName.h"
#include "src/base/TInOut.h"

// A growable stream in memory; it carries the host chunk. A file name stands
// for the memory: its code 1 holds the buffer's address, code 2 the size.
//
// Opened for writing, the file owns its buffer and grows it in steps of
// 100000 bytes; its own name's codes always give the buffer and the written
// size. Opened for reading on a name whose codes give (data, size), it reads
// that memory in place without copying; reading past the size answers fewer
// bytes (and marks the stream, TInOut::Failed).
class IMemoryFile : public TInOut, public virtual IBase {
public:
    static constexpr int kGrowth = 100000;

    // False when the name's code 1 is 0 or its size is negative.
    virtual bool OpenRead(IFileName* name) = 0;
    // False (after "Out of Memory !!!") when no buffer can be had; the file
    // then keeps what it held.
    virtual bool OpenWrite(IFileName* name) = 0;
    // Always false.
    virtual bool OpenReadWrite(IFileName* name) = 0;
    // Frees an owned buffer; the own name's codes are cleared.
    virtual void Close() = 0;
    // Always empty: memory has no path.
    virtual TStr& GetPath(TStr& out) = 0;
    virtual int Tell() = 0;
    // Reading: within the data. Writing: anywhere from 0, growing the buffer
    // and the written size.
    virtual bool Seek(int position) = 0;
    virtual bool IsOpen() = 0;
    // The own name; its codes give the current buffer and written size.
    virtual IFileName* GetName() = 0;

    static IBase* New();
    static IMemoryFile* FromBase(IBase* base);
};
