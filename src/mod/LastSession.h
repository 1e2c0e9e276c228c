#pragma once

class IFileName;

// The session the host writes at exit and reads at start: "LastSession.q9s"
// in the program's folder.
extern const char* const kLastSessionName;

// Makes name that file.
void NameLastSession(IFileName& name);
