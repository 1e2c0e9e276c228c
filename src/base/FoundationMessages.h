#pragma once

#include "TMessage.h"

// The foundation's own messages; "$1" is the file's path, or for the range
// message the value's name, then its minimum and maximum.
extern TMessage FileOpenMessage;  // "Cannot open file $1."
extern TMessage FileCloseMessage;  // "Cannot close file $1."
// A name longer than the file system takes: no fault of the disk's.
extern TMessage FileNameTooLongMessage;  // "The name of file $1 is too long."
extern TMessage FileAccessMessage;  // "Error while accessing file $1."
extern TMessage FileReadMessage;  // "Error while reading file $1."
extern TMessage FileWriteMessage;  // "Error while writing file $1."
extern TMessage RangeMessage;  // "The value of '$1' must be between $2 and $3."
