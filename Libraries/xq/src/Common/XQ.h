#pragma once

// The host's platform library: brought up once when the application starts
// and taken down when it exits.

// Gathers the system information, initialises the block pool, records the
// main thread and builds the file-type registry. A second call while the
// library is up is a fatal error. False (and the library down again) when
// the pool or the main-thread record cannot be made.
bool Init_XQ();
// Removes the registry, the main-thread record and the pool; true. Every
// TLock must be destroyed before.
bool Exit_XQ();
bool IsXQInitialised();

// Shows "Error <file>:<line>" in an OK box without caption, flushes and
// closes the C streams and ends the process with exit status 1.
[[noreturn]] void FatalError(const char* file, int line);

// A system box without caption. buttons: 1 OK/Cancel, 2 Yes/No, 3
// Yes/No/Cancel, 4 Retry/Cancel, 5 Abort/Retry/Ignore, any other OK; the
// default button is chosen by the answer it would give (defaultResult).
// Answers: Cancel 1, Yes 2, No 3, Abort 4, Retry 5, Ignore 6, OK 0.
int SystemMessageBox(const char* text, int buttons, int defaultResult);
