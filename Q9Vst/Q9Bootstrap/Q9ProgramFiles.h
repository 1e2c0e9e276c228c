#pragma once

#include "Q9ProgramStream.h"
#include "src/base/TMessage.h"

// The plug-in's file types of programs and banks, and "All Files".
constexpr int kProgramFileType = 10;  // "q9p"
constexpr int kBankFileType = 11;  // "q9a"
constexpr int kAnyFileType = 20;

// The messages of program, bank and chunk loading and saving.
extern TMessage LoadProgramMessage;  // "Could not load Q9 Program File !"
extern TMessage SaveProgramMessage;  // "Could not save Q9 Program File !"
extern TMessage LoadAllMessage;  // "Could not load Q9 All File !"
extern TMessage SaveAllMessage;  // "Could not save Q9 All File !"
extern TMessage LoadDefaultMessage;  // "Could not load Q9 default file !"
extern TMessage LoadLocatedMessage;  // "Could not load Q9 Default File !"

// A stream with a tag but not ours, or from a newer version, has a message
// of its own, shown before the caller's.
void showRefusal(ProgramStreamVerdict verdict);
