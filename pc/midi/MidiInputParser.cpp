/*
 * Builds whole messages from raw bytes. have_ and need_ track the short message in progress.
 * inSysEx_ and sysEx_ buffer a system-exclusive message, which is flushed when it ends, fills a
 * chunk, or a status interrupts it.
 */
#include "MidiInputParser.h"

#include "src/midi/MidiBytes.h"

void MidiInputParser::FlushSysEx(IParsedMidi& out)
{
    if (sysExSize_ > 0)
        out.SysExChunk(sysEx_, sysExSize_);
    sysExSize_ = 0;
}

void MidiInputParser::Feed(const std::uint8_t* bytes, int count, IParsedMidi& out)
{
    for (int i = 0; i < count; ++i) {
        std::uint8_t byte = bytes[i];
        // A real-time byte leaves the pending message intact, so its data bytes resume afterwards.
        if (byte >= 0xF8) {
            // Real time: whole at once, whatever it interrupts.
            if (MidiMessageLength(byte) == 1)
                out.ShortMessage(&byte, 1);
            continue;
        }
        if (inSysEx_ && byte != 0xF7 && byte >= 0x80) {
            // A status ends an unterminated system-exclusive message.
            inSysEx_ = false;
            FlushSysEx(out);
        }
        if (byte == 0xF0 || inSysEx_) {
            inSysEx_ = byte != 0xF7;
            sysEx_[sysExSize_++] = byte;
            if (!inSysEx_ || sysExSize_ == kSysExChunk)
                FlushSysEx(out);
            // Any system-exclusive byte drops a half-built short message.
            have_ = need_ = 0;
            continue;
        }
        if (byte >= 0x80) {
            int length = MidiMessageLength(byte);
            message_[0] = byte;
            have_ = 1;
            need_ = length;
            if (length == 1) {
                out.ShortMessage(message_, 1);
                have_ = need_ = 0;
            }
            continue;
        }
        // need_ is 0 at start and after a completed system message, so stray data bytes are
        // skipped.
        if (need_ == 0)
            continue;
        message_[have_++] = byte;
        // Example: 0x90 60 100, then 62 100, gives a second note-on 0x90 62 100 through running
        // status.
        if (have_ == need_) {
            out.ShortMessage(message_, need_);
            // Running status holds for channel messages only.
            have_ = message_[0] < 0xF0 ? 1 : 0;
            if (have_ == 0)
                need_ = 0;
        }
    }
}
