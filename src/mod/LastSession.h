#pragma once

class IFileName;

// The session the host writes at exit and reads at start: "LastSession.q9s"
// in the program's folder.
extern const char* const kLastSessionName;

// Makes name that file.
void NameLastSession(IFileName& name);

// Renames that file to "LastSession.damaged-<time>.q9s" beside it, never
// over an earlier one, so that a session that could not be read is kept.
void SetLastSessionAside();
