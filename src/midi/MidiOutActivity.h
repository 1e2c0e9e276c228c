#pragma once

// Set by the MIDI driver after a successful send; the document reads and
// clears it for its activity display. Safe from any thread.
void NoteMidiOutActivity();
int TakeMidiOutActivity();
