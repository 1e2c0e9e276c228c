#pragma once

#include "TInOut.h"
#include "TMessage.h"

// The 5-byte tag that begins every session, program and bank file and the
// plug-in chunk: 3A 01 01 00 00 (PC: little-endian numbers, PC text) or
// 3A 02 02 00 00 (Macintosh: big-endian numbers, Mac text). Only the PC form
// is ever written.

// "Not a valid Orvex Q9 file."
extern TMessage InvalidFileMessage;

// Writes 3A 01 01 00 00 and sets the stream little-endian, so that what
// follows matches the tag whatever order the stream was read in before.
void WriteFileTag(TInOut& stream);

// Reads the tag, sets the text mode and the byte order; any other beginning
// (also a stream shorter than 5 bytes) raises InvalidFileMessage and leaves
// the byte order as it was.
void ReadFileTag(TInOut& stream);

// Reads the tag and sets only the byte order; any other beginning answers
// false and leaves the byte order as it was.
bool TryReadFileTag(TInOut& stream);
