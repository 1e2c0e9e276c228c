#pragma once

#include "TMessage.h"

#include <cstdint>

// Raising an error stores which message was raised and throws an int (0);
// whoever catches it shows PendingMessage.

// The message raised last; null until the first raise, never cleared.
extern TMessage* PendingMessage;

// Number of foundation destructor bodies running on this thread. While it is
// above 0 a raise does not replace PendingMessage, so an error raised during
// clean-up never hides the error that caused the clean-up. One counter per
// thread: clean-up on one thread does not mute errors raised on another.
extern thread_local std::int32_t DestructionDepth;

// Makes m the pending message (unless a destructor is running) and throws.
[[noreturn]] void RaiseError(TMessage& m);
// Raises the pending message again; returns normally when none was ever raised.
void RaisePending();
