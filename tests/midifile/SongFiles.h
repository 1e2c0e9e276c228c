// Songs for the player's tests, written with our own writer into a folder
// of the test process's own.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "MidiFileWriter.h"
#include "SongPort.h"

// Writes bytes as a file named name in the test folder; answers its path.
std::string writeSong(const std::string& name, const smf::Bytes& bytes);

// A format-0 song of one track built by build, ending at endTick.
smf::Bytes oneTrackSong(int division, const std::function<void(smf::Track&)>& build, std::uint32_t endTick);

// A one-track song of raw track-body bytes (the header says format 0).
smf::Bytes rawTrackSong(int division, const smf::Bytes& body);

// The texts of the messages shown since the last call.
std::vector<std::string> takeShownTexts();

std::vector<PlayedEvent> noteOns(const std::vector<PlayedEvent>& events);
// Keys left down at the end: the last note event of their channel and note
// was a note-on.
int soundingNotes(const std::vector<PlayedEvent>& events);
