/*
 * Writes test songs into one temporary folder shared by every call and builds format-0 song bytes
 * from a track or a raw body. It also drains the recorded message texts and reads played events
 * for note-ons and for keys still down.
 */
#include "SongFiles.h"

#include <filesystem>
#include <map>

#include "MessageSink.h"
#include "TemporaryFolder.h"

namespace {

const std::filesystem::path& folder()
{
    // A function-local static, so the folder is made on first use and every later writeSong writes
    // into it.
    static const TemporaryFolder made("q9-songs");
    return made.path();
}

bool isNoteOn(const PlayedEvent& e)
{
    // A note-on of velocity 0 counts as a note-off, as in MIDI, so 0x93 with data2 0 is not
    // counted.
    return (e.status & 0xF0) == 0x90 && e.data2 > 0;
}

}  // namespace

std::string writeSong(const std::string& name, const smf::Bytes& bytes)
{
    const std::string path = (folder() / name).string();
    smf::writeFile(path, bytes);
    return path;
}

smf::Bytes oneTrackSong(int division, const std::function<void(smf::Track&)>& build, std::uint32_t endTick)
{
    smf::Track track;
    build(track);
    return smf::file(0, division, {track.encode(true, true, endTick)});
}

smf::Bytes rawTrackSong(int division, const smf::Bytes& body)
{
    return smf::file(0, division, {body});
}

std::vector<std::string> takeShownTexts()
{
    std::vector<std::string> texts;
    for (const auto& shown : msgbox::Recorded())
        texts.push_back(shown.text);
    // Clearing after the copy makes each call return only the messages shown since the previous
    // call.
    msgbox::ClearRecorded();
    return texts;
}

std::vector<PlayedEvent> noteOns(const std::vector<PlayedEvent>& events)
{
    std::vector<PlayedEvent> ons;
    for (const PlayedEvent& e : events)
        if (isNoteOn(e))
            ons.push_back(e);
    return ons;
}

int soundingNotes(const std::vector<PlayedEvent>& events)
{
    // A key of the organ is up or down, however often it was pressed.
    std::map<std::pair<int, int>, bool> down;
    for (const PlayedEvent& e : events) {
        const int type = e.status & 0xF0;
        if (type == 0x80 || type == 0x90)
            down[{e.status & 0x0F, e.data1}] = isNoteOn(e);
    }
    int sounding = 0;
    for (const auto& [key, isDown] : down)
        sounding += isDown ? 1 : 0;
    return sounding;
}
