/*
 * Loads the tonewheel set with a given id into the audio engine. Loads are serialised by the
 * owner's tonewheelLoading mutex. The bytes are parsed into a newly allocated staging set, which
 * is installed whole, and the owner's current id is updated last. A refusal shows a message and
 * returns -1, a missing owner or unknown id returns 0, and success or an already current id
 * returns 1.
 */
#include <memory>
#include <mutex>

#include "Q9.h"
#include "Q9Vst/Q9Audio/Q9AudioData.h"
#include "Q9Vst/Q9Audio/TonewheelFile.h"
#include "TonewheelFileBytes.h"
#include "src/base/ErrorScheme.h"
#include "src/base/MessageBox.h"
#include "src/base/OutOfMemory.h"

namespace {

constexpr int kExclamationOk = 0;
constexpr char kDamaged[] = "Could not load Tones File! The file is damaged!";

const TMessage reinstallMessage("Please reinstall ToneWheel \"$1\" in File $2 !");

// Returns -1 so that callers can return its result directly.
int refuse(const char* text)
{
    TMessage message(text);
    ShowMessage(message, kExclamationOk);
    return -1;
}

int refuseKind(const TonewheelFile::Header& header, IFileName* file)
{
    // A copy of its own: two instances may refuse sets at once.
    TMessage message = reinstallMessage;
    TStr name;
    message.SetArg(1, TStr(header.name.c_str()));
    message.SetArg(2, file->GetName(name, 1));
    ShowMessage(message, kExclamationOk);
    return -1;
}

}  // namespace

// The whole file is read and checked into a set of its own before anything
// the engine plays is touched; a refused file leaves the playing set and the
// current id as they were.
int32_t Q9AudioData::loadTonewheelSet(int32_t id)
{
    if (!owner)
        return 0;
    const std::lock_guard<std::mutex> oneAtATime(owner->tonewheelLoading);
    // Checked under the lock, so a second request for a set that was just loaded returns 1 without
    // reading the file again.
    if (id == owner->getTonewheelSetId())
        return 1;
    const auto entry = owner->getTonewheelSets().find(id);
    if (entry == owner->getTonewheelSets().end())
        return 0;
    IFileName* file = entry->second.file.Get();
    if (!file || !file->Exists())
        return refuse("Could not load tonewheel file! File not found!");

    std::vector<uint8_t> bytes;
    try {
        bytes = readTonewheelFileBytes(file);
    } catch (int) {
        ShowPendingError(CaptionMessage);
        return -1;
    }
    TonewheelFile::Header header;
    std::unique_ptr<TonewheelSet> staging;
    try {
        staging = std::make_unique<TonewheelSet>();
    } catch (const std::bad_alloc&) {
        ReportOutOfMemory();
        return -1;
    }
    switch (TonewheelFile::readSet(bytes, header, *staging)) {
    case TonewheelFile::Verdict::ok:
        break;
    case TonewheelFile::Verdict::wrongMagic:
        return refuse("Could not load Tones File! Wrong ID!");
    case TonewheelFile::Verdict::wrongKind:
        return refuseKind(header, file);
    case TonewheelFile::Verdict::wrongToneCount:
        return refuse("Could not load Tones File! Wrong number of tones!");
    case TonewheelFile::Verdict::tooMuchData:
        return refuse("Could not load Tones file! Too much data!");
    case TonewheelFile::Verdict::damaged:
        return refuse(kDamaged);
    }
    // A set that parsed but could not be installed is reported as damaged, and the id stays as it
    // was.
    if (!installTonewheelSet(std::move(staging)))
        return refuse(kDamaged);
    owner->setTonewheelSetId(id);
    return 1;
}
