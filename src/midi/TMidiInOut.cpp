/*
 * Keeps what every MIDI driver shares in atomic words: Through, the input channel mask with its
 * current channel, the upper, lower and pedal channels, and one filter word whose low half filters
 * input types and high half output types. The constructor reads three of these from the registry
 * and the saves write them back. Received system-exclusive bytes go into ring_ through
 * AppendSysEx, which records each completed message in starts_ and ends_. ReadSysEx hands them out
 * oldest first, with pending_ counting the messages in between.
 */
#include "TMidiInOut.h"

#include "src/base/Registry.h"

namespace {

// Types 0 and 1 have no bit and cannot be filtered; types 2 to 7 take bits 0x01 to 0x20, and
// OutputBit moves these 16 places up, so type 3 is 0x04 in and 0x40000 out.
constexpr std::uint32_t kInputBits[8] = {0, 0, 0x01, 0x02, 0x04, 0x08, 0x10, 0x20};

}  // namespace

TMidiInOut::TMidiInOut(IMidiDispatch* document)
    : through_(ReadRegistryInt("MIDI Through", 0)),
      channelMask_(std::uint16_t(ReadRegistryInt("MIDI Input Channels", 0xFFFF) & 0xFFFF)), document_(document),
      filter_(std::uint32_t(ReadRegistryInt("MIDI filter", 0)))
{
    // The stored copies are taken before the forced filters below, so those bits count as changes
    // and the destructor writes them.
    storedThrough_ = through_.load();
    storedMask_ = channelMask_.load();
    storedFilter_ = filter_.load();
    // Every start drops poly pressure, channel pressure, pitch bend and
    // system messages, whatever was stored.
    SetInputFilter(2, 1);
    SetInputFilter(5, 1);
    SetInputFilter(6, 1);
    SetInputFilter(7, 1);
}

TMidiInOut::~TMidiInOut() noexcept(false)
{
    BaseSaveSettings(true);
}

void TMidiInOut::SaveSettings()
{
    BaseSaveSettings();
}

void TMidiInOut::BaseSaveSettings(bool changedOnly)
{
    // stored is updated after each write, so a later changed-only save skips values already
    // written.
    const auto save = [changedOnly](const char* name, auto value, auto& stored) {
        if (changedOnly && value == stored)
            return;
        WriteRegistryInt(name, int(value));
        stored = value;
    };
    const RegistryBatch values;
    save("MIDI Through", through_.load(), storedThrough_);
    save("MIDI filter", filter_.load(), storedFilter_);
    save("MIDI Input Channels", channelMask_.load(), storedMask_);
}

std::uint32_t TMidiInOut::InputBit(int type)
{
    // An unknown type gives 0, so the getters return 0 and SetBit leaves the word as it was.
    return type >= 0 && type <= 7 ? kInputBits[type] : 0;
}

std::uint32_t TMidiInOut::OutputBit(int type)
{
    return InputBit(type) << 16;
}

int TMidiInOut::GetInputFilter(int type)
{
    // Returns the bit itself, not 1: a filtered type 3 gives 4.
    return int(filter_.load(std::memory_order_relaxed) & InputBit(type));
}

int TMidiInOut::GetOutputFilter(int type)
{
    return int(filter_.load(std::memory_order_relaxed) & OutputBit(type));
}

void TMidiInOut::SetBit(std::uint32_t bit, int on)
{
    if (on)
        filter_.fetch_or(bit);
    else
        filter_.fetch_and(~bit);
}

int TMidiInOut::SetInputFilter(int type, int on)
{
    SetBit(InputBit(type), on);
    return int(InputBit(type));
}

int TMidiInOut::SetOutputFilter(int type, int on)
{
    SetBit(OutputBit(type), on);
    return int(OutputBit(type));
}

int TMidiInOut::GetInputChannel(int channel)
{
    if (channel < 1 || channel > 16)
        return 0;
    return (channelMask_.load() >> (channel - 1)) & 1;
}

void TMidiInOut::SetInputChannel(int channel, int on)
{
    if (channel < 1 || channel > 16)
        return;
    std::uint16_t bit = std::uint16_t(1u << (channel - 1));
    std::uint16_t mask = channelMask_.load();
    channelMask_.store(on ? std::uint16_t(mask | bit) : std::uint16_t(mask & ~bit));
    FindCurrentChannel();
}

std::uint16_t TMidiInOut::GetInputChannelMask()
{
    return channelMask_.load();
}

void TMidiInOut::SetInputChannelMask(std::uint16_t mask)
{
    channelMask_.store(mask);
    currentChannel_.store(1);
    FindCurrentChannel();
}

void TMidiInOut::FindCurrentChannel()
{
    std::uint16_t mask = channelMask_.load();
    for (int k = 1; k <= 16; ++k)
        if (mask & (1u << (k - 1))) {
            currentChannel_.store(std::uint16_t(k));
            return;
        }
}

void TMidiInOut::SetUpperChannel(int channel)
{
    upper_.store(channel, std::memory_order_relaxed);
}

void TMidiInOut::SetLowerChannel(int channel)
{
    lower_.store(channel, std::memory_order_relaxed);
}

void TMidiInOut::SetPedalChannel(int channel)
{
    pedal_.store(channel, std::memory_order_relaxed);
}

int TMidiInOut::GetUpperChannel()
{
    return upper_.load(std::memory_order_relaxed);
}

int TMidiInOut::GetLowerChannel()
{
    return lower_.load(std::memory_order_relaxed);
}

int TMidiInOut::GetPedalChannel()
{
    return pedal_.load(std::memory_order_relaxed);
}

std::uint32_t TMidiInOut::GetFilterWord()
{
    return filter_.load(std::memory_order_relaxed);
}

void TMidiInOut::SetFilterWord(std::uint32_t word)
{
    filter_.store(word, std::memory_order_relaxed);
}

int TMidiInOut::FilterInput(int type, int channel, int data1, int data2)
{
    // The channel test comes first for every type; for system messages the
    // low status nibble stands in the channel.
    if (channel != GetUpperChannel() && channel != GetLowerChannel() && channel != GetPedalChannel())
        return 0;
    if (unsigned(type) > 7)
        return 0;
    std::uint32_t word = filter_.load(std::memory_order_relaxed);
    // A filtered type is dropped, except for system messages with low nibble 2, 10, 11 or 12;
    // these pass even while system messages are filtered, as they are after every start.
    if (word & kInputBits[type])
        return type == 7 && (channel == 2 || channel == 10 || channel == 11 || channel == 12);
    switch (type) {
    case 0:
    case 1:
    case 2:
    case 3:
        return channel <= 16 && data1 < 128 && data2 < 128;
    case 4:
    case 5:
        return channel <= 16 && data1 < 128;
    case 6:
        return channel <= 16;
    default:
        return channel == 8 || channel == 2 || channel == 10 || channel == 11 || channel == 12;
    }
}

void TMidiInOut::SetThrough(int on)
{
    through_.store(on, std::memory_order_relaxed);
}

int TMidiInOut::GetThrough()
{
    return through_.load(std::memory_order_relaxed);
}

std::uint16_t TMidiInOut::GetCurrentChannel()
{
    return currentChannel_.load();
}

void TMidiInOut::SetCurrentChannel(std::uint16_t channel)
{
    if (channel >= 1 && channel <= 16)
        currentChannel_.store(channel);
}

int TMidiInOut::UnreadBytes() const
{
    // From the oldest byte still wanted (the oldest pending message, else the
    // message being received) up to the write position.
    int oldest = writePosition_;
    if (pending_.load(std::memory_order_acquire) > 0)
        oldest = starts_[readEntry_.load(std::memory_order_acquire)];
    else if (inMessage_)
        oldest = messageStart_;
    int used = writePosition_ - oldest;
    // Wraps around the ring: with the write position at 100 and the oldest byte at 199900, 200
    // bytes are unread.
    return used < 0 ? used + kRingBytes : used;
}

void TMidiInOut::AppendSysEx(const std::uint8_t* bytes, int count)
{
    if (pending_.load(std::memory_order_acquire) >= kRingMessages || count > kLargestCall || count <= 0)
        return;
    // The >= keeps at least one byte free: a full ring would bring the write position back to the
    // oldest byte, and UnreadBytes would then count 0.
    if (UnreadBytes() + count >= kRingBytes) {
        // Storing would overwrite unread bytes: the chunk is dropped, and so
        // is the message it belonged to.
        inMessage_ = 0;
        return;
    }
    for (int i = 0; i < count; ++i) {
        std::uint8_t byte = bytes[i];
        ring_[writePosition_] = byte;
        // An F0 starts a message wherever it falls, leaving any unfinished one behind; an F7 with
        // no message open is stored but not recorded.
        if (byte == 0xF0) {
            inMessage_ = 1;
            messageStart_ = writePosition_;
        } else if (byte == 0xF7 && inMessage_) {
            inMessage_ = 0;
            // The limit holds per completed message: one beyond it is lost.
            if (pending_.load(std::memory_order_acquire) < kRingMessages) {
                starts_[writeEntry_] = messageStart_;
                // ends_ holds the F7's own position, so the message's length counts from the F0 up
                // to but not including the F7.
                ends_[writeEntry_] = writePosition_;
                writeEntry_ = (writeEntry_ + 1) % kRingMessages;
                // Counted only after the bytes and both positions are stored, so the reading side
                // sees them complete.
                pending_.fetch_add(1, std::memory_order_acq_rel);
            }
        }
        writePosition_ = (writePosition_ + 1) % kRingBytes;
    }
}

void TMidiInOut::EndSysEx()
{
    AppendSysEx(&terminator_, 1);
}

int TMidiInOut::PendingLength() const
{
    int entry = readEntry_.load(std::memory_order_acquire);
    int length = ends_[entry] - starts_[entry];
    // A message that wraps gives a negative difference: F0 at 199998 and F7 at 2 give 4.
    return length > 0 ? length : length + kRingBytes;
}

int TMidiInOut::GetSysExLength()
{
    return pending_.load(std::memory_order_acquire) > 0 ? PendingLength() : 0;
}

int TMidiInOut::ReadSysEx(std::uint8_t* destination)
{
    // destination must hold GetSysExLength bytes; returns the number of messages still pending.
    if (pending_.load(std::memory_order_acquire) <= 0)
        return 0;
    int length = PendingLength();
    int entry = readEntry_.load(std::memory_order_acquire);
    readPosition_ = starts_[entry];
    for (int i = 0; i < length; ++i) {
        destination[i] = ring_[readPosition_];
        readPosition_ = (readPosition_ + 1) % kRingBytes;
    }
    // The entry moves on only after the copy, so until then UnreadBytes still counts these bytes
    // and AppendSysEx cannot overwrite them.
    readEntry_.store((entry + 1) % kRingMessages, std::memory_order_release);
    return pending_.fetch_sub(1, std::memory_order_acq_rel) - 1;
}
