/*
 * Defines the foundation's message objects; $1 is the file's path, or for the range message the
 * value's name, with $2 and $3 its limits.
 */
#include "FoundationMessages.h"

TMessage FileOpenMessage("Cannot open file $1.");
TMessage FileCloseMessage("Cannot close file $1.");
TMessage FileNameTooLongMessage("The name of file $1 is too long.");
TMessage FileAccessMessage("Error while accessing file $1.");
TMessage FileReadMessage("Error while reading file $1.");
TMessage FileWriteMessage("Error while writing file $1.");
TMessage RangeMessage("The value of '$1' must be between $2 and $3.");
