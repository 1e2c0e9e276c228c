#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class IFileName;
class TInOut;

// What a session file keeps: the MIDI driver's three manual channels, its
// filter word and Through flag, and the plug-in's state as its chunk.
//
// The file: the stream tag, the title "Q9 Session File" and the version 100
// (both as the reader checks them), an empty text, the five MIDI values as
// 32-bit numbers, the chunk's length and its bytes. Always written in the PC
// form (little-endian); a file with the Macintosh tag reads big-endian.
struct TSession {
    std::int32_t upper = 0;
    std::int32_t lower = 1;
    std::int32_t pedal = 2;
    std::uint32_t filter = 0;
    std::int32_t through = 0;
    std::vector<std::uint8_t> chunk;
};

// Far beyond any state the plug-in gives: a chunk or file above it is damage.
constexpr std::int32_t kMaxSessionChunk = 16 * 1024 * 1024;

// Writes the whole session; the stream's errors are raised.
void WriteSession(TInOut& out, const TSession& session);

// Checks every field of the file's bytes: tag, title, version, the text's
// length, channels -1 (the manual off) to 15, a chunk length above 0 that the
// bytes hold. Only a file that passes fills session; otherwise it is left as
// it was and the answer is false.
bool ParseSession(const std::uint8_t* bytes, std::size_t size, TSession& session);

// The whole file through the file layer, at most the largest session's size;
// false when it cannot be read or is larger. Nothing is raised.
bool ReadSessionBytes(IFileName* name, std::vector<std::uint8_t>& bytes);
