#pragma once

#include "TStr.h"

namespace settings {
class Store;
}

// The process-wide settings key "Software\Orvex\" + product, opened at
// start-up and never closed. When it could not be opened, every read answers
// its default and every write or delete does nothing; the settings store says
// so once on standard error.
// Values are typed (32-bit int or string); a write replaces the old value and
// its type. A read does not look at the stored type: an int read of a string
// of at most 4 bytes answers those bytes, a string read of an int answers its
// bytes up to the first NUL.
void OpenAppRegistryKey(TStr product);

int ReadRegistryInt(TStr name, int defaultValue);
// A text longer than 1024 characters reads as the default.
TStr ReadRegistryString(TStr name, TStr defaultValue);
void WriteRegistryInt(TStr name, int value);
void WriteRegistryString(TStr name, TStr value);
void DeleteRegistryValue(TStr name);

// The settings that one step writes, kept on disk together: while a batch
// lives on this thread, its writes are read back at once and reach the file
// in one replacement when the outermost batch ends. A step whose values must
// be on disk before a call that may take the process down (a crash mark)
// ends its batch before that call.
class RegistryBatch {
public:
    RegistryBatch();
    ~RegistryBatch();
    RegistryBatch(const RegistryBatch&) = delete;
    RegistryBatch& operator=(const RegistryBatch&) = delete;

private:
    settings::Store* store_;
};
