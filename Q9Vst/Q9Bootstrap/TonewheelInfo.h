#pragma once

#include <cstdint>

#include "src/base/EPtr.h"
#include "src/base/IFileName.h"
#include "src/base/TStr.h"

// One entry of the plug-in's catalogue of tonewheel sets: where the set's
// file is, what its header says, and its place in the set menu.
class TonewheelInfo {
public:
    // An empty entry: no file.
    TonewheelInfo();
    // An entry made from a set file found on disk: its own copy of the file's
    // folder, name and type, and the header. The whole file is read and checked
    // as the loader would, so a set that could never be played is known as
    // such from the start (`playable`). A file too short for a header gives
    // zeros. Raises the file errors when the file cannot be read.
    explicit TonewheelInfo(IFileName* file);
    TonewheelInfo(const TonewheelInfo& other);
    TonewheelInfo& operator=(const TonewheelInfo& other);
    virtual ~TonewheelInfo();

    EPtr<IFileName> file {nullptr};
    int32_t magic = 0;
    int32_t secondValue = 0;  // read and kept, not interpreted
    int32_t setId = 0;
    int32_t kind = 0;
    TStr name;
    int menuPosition = 0;
    bool playable = false;

private:
    void copyFile(IFileName* from);
};
