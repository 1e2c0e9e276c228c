#pragma once

#include <cstdint>

#include "IBase.h"
#include "IFileName.h"
#include "TInOut.h"

// A file as a typed stream. Every failure is raised with one of the five file
// messages, naming the full path: "Cannot open file $1.", "Cannot close file
// $1.", "Error while accessing file $1.", "Error while reading file $1.",
// "Error while writing file $1."; a name longer than the file system takes
// is refused at the open with "The name of file $1 is too long.". Reading at the end of the file is no
// failure of the file: the read answers fewer bytes and marks the stream
// (TInOut::Failed).
//
// Writing never destroys the previous file before the new one is complete:
// OpenWrite writes to a new file beside it, and only a successful Close puts
// it in the old one's place. After any failure of the file (or when it is
// destroyed while an error propagates) the new contents are dropped and the
// old file stays as it was.
class IFile : public TInOut, public virtual IBase {
public:
    // Each first closes an open file. OpenRead needs an existing file;
    // OpenWrite replaces the file at Close; OpenReadWrite opens the file in
    // place, making it when missing, at position 0.
    virtual void OpenRead(IFileName* name) = 0;
    virtual void OpenWrite(IFileName* name) = 0;
    virtual void OpenReadWrite(IFileName* name) = 0;
    // Does nothing when closed. A failed close still releases the file (it
    // is never closed twice) and raises.
    virtual void Close() = 0;
    // The full path of the file's own name (the last one opened).
    virtual TStr& GetPath(TStr& out) = 0;
    virtual std::int32_t Tell() = 0;
    virtual std::int32_t Seek(std::int32_t position) = 0;
    virtual int IsOpen() = 0;
    // The file's own name, still owned by the file.
    virtual IFileName* GetName() = 0;

    static IBase* New();
    static IFile* FromBase(IBase* base);
};
