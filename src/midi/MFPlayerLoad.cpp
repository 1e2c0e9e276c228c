// Loading a song on the GUI thread: the whole file is read into memory
// (bounded), parsed there and handed to the audio side in one piece.
#include <algorithm>
#include <cstdint>
#include <new>
#include <vector>

#include "MidiFileParser.h"
#include "TMFPlayer.h"
#include "src/base/EPtr.h"
#include "src/base/IFile.h"
#include "src/base/MessageBox.h"

TMessage NotMidiFileMessage("Not a Standard Midi File");
TMessage MidiNoMemoryMessage("Not enough memory");
TMessage MidiReadErrorMessage("Error while reading midi file $1:");

namespace {

enum class ReadResult { ok, failed, tooLarge };

ReadResult readWholeFile(IFileName* name, std::vector<std::uint8_t>& bytes)
{
    try {
        EPtr<IFile> file(IFile::FromBase(IFile::New()));
        if (!file.Get())
            return ReadResult::failed;
        file->OpenRead(name);
        constexpr int kPiece = 1 << 16;
        for (int got = kPiece; got == kPiece;) {
            const std::size_t had = bytes.size();
            bytes.resize(had + kPiece);
            got = file->ReadBytes(bytes.data() + had, kPiece);
            bytes.resize(had + std::size_t(got > 0 ? got : 0));
            if (bytes.size() > kMaxMidiFileBytes)
                return ReadResult::tooLarge;
        }
        file->Close();
        return ReadResult::ok;
    } catch (int) {
        return ReadResult::failed;
    } catch (const std::bad_alloc&) {
        return ReadResult::tooLarge;
    }
}

void showReadError(IFileName* name)
{
    TStr path;
    if (name)
        name->GetFullPath(path);
    MidiReadErrorMessage.SetArg(1, path);
    ShowMessage(MidiReadErrorMessage, 0);
}

}  // namespace

bool TMFPlayer::Load(IFileName* name)
{
    TMidiSong* song = new (std::nothrow) TMidiSong;
    if (!song) {
        ShowMessage(MidiNoMemoryMessage, 0);
        return false;
    }
    std::vector<std::uint8_t> bytes;
    MidiFileVerdict verdict = MidiFileVerdict::damaged;
    switch (name ? readWholeFile(name, bytes) : ReadResult::failed) {
    case ReadResult::ok:
        verdict = ParseMidiFile(bytes, *song);
        break;
    case ReadResult::tooLarge:
        verdict = MidiFileVerdict::noMemory;
        break;
    case ReadResult::failed:
        break;
    }
    // A failed load leaves an empty song: the old one is let go either way.
    if (!Publish(song))
        verdict = MidiFileVerdict::noMemory;
    switch (verdict) {
    case MidiFileVerdict::ok:
        return true;
    case MidiFileVerdict::notMidiFile:
        ShowMessage(NotMidiFileMessage, 0);
        return false;
    case MidiFileVerdict::noMemory:
        ShowMessage(MidiNoMemoryMessage, 0);
        return false;
    case MidiFileVerdict::damaged:
        showReadError(name);
        return false;
    }
    return false;
}

bool TMFPlayer::Publish(TMidiSong* song)
{
    // The list's room is made first: once the audio side may take the song,
    // nothing here can fail.
    try {
        published_.reserve(published_.size() + 1);
    } catch (const std::bad_alloc&) {
        delete song;
        return false;
    }
    song->generation = ++generation_;
    // A song the audio side never took is still ours to free.
    if (TMidiSong* untaken = pending_.exchange(song)) {
        published_.erase(std::find(published_.begin(), published_.end(), untaken));
        delete untaken;
    }
    const std::uint64_t inUse = inUse_.load();
    std::erase_if(published_, [inUse](TMidiSong* old) {
        if (old->generation >= inUse)
            return false;
        delete old;
        return true;
    });
    published_.push_back(song);
    return true;
}
