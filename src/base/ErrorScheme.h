#pragma once

#include "TMessage.h"

#include <cstdint>

// Raising an error stores a copy of the message raised (with its arguments as
// they were at the raise) and throws an int (0); whoever catches it shows
// PendingMessage. The pending state is per thread: a raise on one thread never
// touches the message another thread is about to show.

// The message raised last on this thread; null when none was raised, or when
// it has been shown.
extern thread_local TMessage* PendingMessage;

// Number of foundation destructor bodies running on this thread. While it is
// above 0 a raise does not replace PendingMessage, so an error raised during
// clean-up never hides the error that caused the clean-up. One counter per
// thread: clean-up on one thread does not mute errors raised on another.
extern thread_local std::int32_t DestructionDepth;

// Makes a copy of m the pending message (unless a destructor is running) and
// throws.
[[noreturn]] void RaiseError(const TMessage& m);
// Makes the error raised last on this thread, even one raised inside a
// destructor, the pending message and throws it again.
[[noreturn]] void RaiseLast();
// Forgets the pending message, once it has been shown.
void ClearPending();
