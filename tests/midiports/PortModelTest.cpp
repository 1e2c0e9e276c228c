/*
 * Checks the port model shared by the MIDI drivers, using the silent TNoMidi driver and a bare
 * TMidiInOut subclass. Construction reads the stored filter word and forces bits 0x39 on.
 * Destruction writes the filter word, Through and the input channel mask back, so a later driver
 * starts from them. FilterInput, the per-type filter bits, the channel mask and the
 * system-exclusive ring are each tested on their own. AppendSysEx fills the ring, and
 * GetSysExLength and ReadSysEx drain it one message at a time.
 */
#include "MidiFixture.h"
#include "MidiOutActivity.h"
#include "TNoMidi.h"

#include <memory>
#include <vector>

namespace {

struct Driver {
    std::unique_ptr<TNoMidi> midi = std::make_unique<TNoMidi>(nullptr);
    TNoMidi* operator->() { return midi.get(); }
};

class PortModel : public MidiFixture { };

TEST_F(PortModel, ConstructionForcesTheInputBitsAndKeepsTheRestOfTheStoredWord)
{
    // Each expected word is the stored value with 0x39 ORed in: 0 gives 0x39, 0x06 | 0x39 gives
    // 0x3F, and 0x30002 keeps its high bits to give 0x3003B.
    struct Case {
        int stored;
        std::uint32_t expected;
    } cases[] = {
        {0, 0x39},
        {0x06, 0x3F},
        {0x30000 | 0x02, 0x30000 | 0x3B},
    };
    for (const Case& c : cases) {
        WriteRegistryInt("MIDI filter", c.stored);
        // A fresh driver reads the store at construction, so each one sees the value written just
        // before it.
        Driver driver;
        EXPECT_EQ(driver->GetFilterWord(), c.expected) << "stored " << c.stored;
    }
    // Defaults: upper, lower and pedal manuals on 0, 1 and 2, Through off, and all sixteen input
    // channels enabled.
    Driver driver;
    EXPECT_EQ(driver->GetUpperChannel(), 0);
    EXPECT_EQ(driver->GetLowerChannel(), 1);
    EXPECT_EQ(driver->GetPedalChannel(), 2);
    EXPECT_EQ(driver->GetThrough(), 0);
    EXPECT_EQ(driver->GetInputChannelMask(), 0xFFFF);
}

TEST_F(PortModel, DestructionWritesTheThreeValues)
{
    {
        // Its destructor, run when this scope closes, is what writes the three values.
        Driver driver;
        driver->SetFilterWord(0x20002);
        driver->SetThrough(1);
        driver->SetInputChannelMask(0x0102);
    }
    EXPECT_EQ(ReadRegistryInt("MIDI filter", -1), 0x20002);
    EXPECT_EQ(ReadRegistryInt("MIDI Through", -1), 1);
    EXPECT_EQ(ReadRegistryInt("MIDI Input Channels", -1), 0x0102);
    Driver again;
    EXPECT_EQ(again->GetThrough(), 1);
    // The read-back word gains the forced bits: 0x20002 | 0x39 = 0x2003B.
    EXPECT_EQ(again->GetFilterWord(), 0x2003Bu);
}

TEST_F(PortModel, FilterInputTestsTheChannelFirstThenTheType)
{
    // The channel must match one of the three manuals' channels before the type's filter bit
    // counts. For type 7, the channel value also decides the outcome: 2 passes with bit 0x20 set,
    // 8 is dropped by 0x20, 10 passes either way and 14 never passes. Notes and program changes
    // reject a data byte of 128, while pitch bend accepts 200.
    struct Case {
        int upper, word;
        int type, channel, data1, data2;
        int accepted;
        const char* what;
    } cases[] = {
        {0, 0, 1, 0, 60, 100, 1, "note on the upper manual"},
        {0, 0, 1, 5, 60, 100, 0, "note on no manual's channel"},
        {0, 0, 1, 1, 128, 100, 0, "note with data1 128"},
        {0, 0, 0, 2, 60, 128, 0, "note off with data2 128"},
        {0, 0, 7, 8, 0, 0, 0, "timing clock fails the channel test"},
        {0, 0x20, 7, 2, 0, 0, 1, "song position passes on the pedal's nibble"},
        {8, 0, 7, 8, 0, 0, 1, "timing clock with a manual on index 8"},
        {8, 0x20, 7, 8, 0, 0, 0, "timing clock dropped by the system bit"},
        {10, 0x20, 7, 10, 0, 0, 1, "start passes whatever the system bit"},
        {14, 0, 7, 14, 0, 0, 0, "other system messages never pass"},
        {0, 0, 4, 0, 5, 200, 1, "program change ignores data2"},
        {0, 0x04, 4, 0, 5, 0, 0, "program change filtered"},
        {0, 0, 4, 0, 128, 0, 0, "program change with data1 128"},
        {0, 0x02, 3, 0, 7, 100, 0, "control change filtered"},
        {0, 0, 3, 0, 7, 100, 1, "control change passes"},
        {0, 0, 6, 0, 200, 200, 1, "pitch bend with any data"},
        {0, 0x10, 6, 0, 0, 0, 0, "pitch bend filtered"},
        {0, 0x08, 5, 0, 1, 0, 0, "channel pressure filtered"},
        {0, 0, 2, 0, 1, 1, 1, "poly pressure passes"},
        {0, 0, 8, 0, 1, 1, 0, "type above 7"},
        {0, 0, -1, 0, 1, 1, 0, "negative type"},
        {-1, 0, 1, -1, 60, 100, 1, "a session's -1 channel matches -1"},
    };
    // One driver serves every case, since each case sets both the upper channel and the filter
    // word before filtering.
    Driver driver;
    for (const Case& c : cases) {
        driver->SetUpperChannel(c.upper);
        driver->SetFilterWord(std::uint32_t(c.word));
        EXPECT_EQ(driver->FilterInput(c.type, c.channel, c.data1, c.data2), c.accepted) << c.what;
    }
}

TEST_F(PortModel, FilterSettersTouchOnlyTheTypesBit)
{
    Driver driver;
    // Going by the expected words, input type 3 is bit 0x02 and output type 4 is 0x40000, sixteen
    // bits higher. Types 0, 1, 9 and 12 have no bit, so setting or reading them yields 0 and
    // changes nothing.
    driver->SetFilterWord(0);
    EXPECT_EQ(driver->SetInputFilter(1, 1), 0);
    EXPECT_EQ(driver->SetOutputFilter(0, 1), 0);
    EXPECT_EQ(driver->SetInputFilter(9, 1), 0);
    EXPECT_EQ(driver->GetFilterWord(), 0u);
    EXPECT_EQ(driver->SetInputFilter(3, 1), 0x02);
    EXPECT_EQ(driver->SetOutputFilter(4, 1), 0x40000);
    EXPECT_EQ(driver->GetFilterWord(), 0x40002u);
    EXPECT_EQ(driver->GetInputFilter(3), 0x02);
    EXPECT_EQ(driver->GetOutputFilter(3), 0);
    EXPECT_EQ(driver->GetOutputFilter(4), 0x40000);
    EXPECT_EQ(driver->GetInputFilter(12), 0);
    // Clearing also returns the type's bit; the word below shows input bit 0x02 gone and output
    // bit 0x40000 kept.
    EXPECT_EQ(driver->SetInputFilter(3, 0), 0x02);
    driver->SetInputFilter(3, 0);
    EXPECT_EQ(driver->GetFilterWord(), 0x40000u);
}

TEST_F(PortModel, TheCurrentChannelFollowsTheLowestMaskBit)
{
    Driver driver;
    // The current channel is one more than the index of the lowest set bit: 0x8000 is bit 15,
    // giving 16.
    driver->SetInputChannelMask(0x8000);
    EXPECT_EQ(driver->GetCurrentChannel(), 16);
    // With no bit set, the current channel reads 1.
    driver->SetInputChannelMask(0);
    EXPECT_EQ(driver->GetCurrentChannel(), 1);
    driver->SetInputChannel(5, 1);
    EXPECT_EQ(driver->GetCurrentChannel(), 5);
    EXPECT_EQ(driver->GetInputChannel(5), 1);
    // Clearing the only set bit leaves no lowest bit, so the current channel stays at 5.
    driver->SetInputChannel(5, 0);
    EXPECT_EQ(driver->GetCurrentChannel(), 5) << "no bit left: the channel stays";
    // Values outside 1 to 16 are ignored: 0 and 17 both leave 5.
    driver->SetCurrentChannel(0);
    driver->SetCurrentChannel(17);
    EXPECT_EQ(driver->GetCurrentChannel(), 5);
    driver->SetCurrentChannel(9);
    EXPECT_EQ(driver->GetCurrentChannel(), 9);
}

// The ring as the base keeps it (the silent driver ignores system-exclusive
// input, so a bare base is used).
class RingDriver : public TMidiInOut {
public:
    RingDriver() : TMidiInOut(nullptr) { }
    int GetKind() override { return 0; }
    void Send(int, std::uint32_t) override { }
    int IsAvailable() override { return 1; }
    void Start() override { }
    void CloseAll() override { }

    // Sizes the buffer from the length of the next pending message and reads exactly that one, so
    // each call takes one message off the ring.
    std::vector<std::uint8_t> Next()
    {
        auto bytes = std::vector<std::uint8_t>(std::size_t(GetSysExLength()));
        ReadSysEx(bytes.data());
        return bytes;
    }
};

TEST_F(PortModel, TheRingKeepsWholeMessagesAcrossCalls)
{
    using Bytes = std::vector<std::uint8_t>;
    // The closing 0xF7 is not stored, and an 0xF7 before any 0xF0 is dropped. A new 0xF0 discards
    // an unfinished message, so F7 F0 9 F0 3 F7 yields only F0 3.
    struct Case {
        std::vector<Bytes> calls;
        std::vector<Bytes> read;
        const char* what;
    } cases[] = {
        {{{0xF0, 1, 2, 0xF7}}, {{0xF0, 1, 2}}, "one message"},
        {{{0xF0, 1}, {2, 0xF7}}, {{0xF0, 1, 2}}, "split over two calls"},
        {{{0xF0, 1}, {}}, {}, "an empty call stores nothing"},
        {{{0xF7, 0xF0, 9, 0xF0, 3, 0xF7}}, {{0xF0, 3}}, "a second start moves the start"},
        {{{0xF0, 1, 0xF7, 0xF0, 2, 0xF7}}, {{0xF0, 1}, {0xF0, 2}}, "two in one call"},
    };
    for (const Case& c : cases) {
        RingDriver ring;
        for (const Bytes& call : c.calls)
            ring.AppendSysEx(call.data(), int(call.size()));
        for (const Bytes& expected : c.read)
            EXPECT_EQ(ring.Next(), expected) << c.what;
        // Once every expected message has been read, nothing is left pending.
        EXPECT_EQ(ring.GetSysExLength(), 0) << c.what;
    }
    RingDriver ring;
    std::uint8_t start[] = {0xF0, 5};
    ring.AppendSysEx(start, 2);
    // EndSysEx ends the open message without an 0xF7 byte.
    ring.EndSysEx();
    EXPECT_EQ(ring.Next(), (Bytes {0xF0, 5})) << "EndSysEx completes the message";
}

TEST_F(PortModel, TheRingHoldsAtMostTwoHundredMessages)
{
    RingDriver ring;
    // 250 messages in one call: the limit holds per completed message.
    std::vector<std::uint8_t> many;
    for (int i = 0; i < 250; ++i)
        many.insert(many.end(), {0xF0, std::uint8_t(i & 0x7F), 0xF7});
    // Only the first 200 of the 250 messages are kept, so the following append is dropped while
    // the ring is full.
    ring.AppendSysEx(many.data(), int(many.size()));
    std::uint8_t more[] = {0xF0, 0x55, 0xF7};
    ring.AppendSysEx(more, 3);
    // Reading the first message frees one place, which the second append of F0 55 then takes.
    EXPECT_EQ(ring.Next(), (std::vector<std::uint8_t> {0xF0, 0}));
    ring.AppendSysEx(more, 3);
    int pending = 0;
    std::vector<std::uint8_t> last;
    while (ring.GetSysExLength() > 0) {
        last = ring.Next();
        ++pending;
    }
    EXPECT_EQ(pending, 200) << "199 left of the first call, then the one appended after a read";
    EXPECT_EQ(last, (std::vector<std::uint8_t> {0xF0, 0x55}));
}

TEST_F(PortModel, TheRingNeverOverwritesUnreadBytes)
{
    RingDriver ring;
    std::vector<std::uint8_t> big(70000, 0x11);
    big.front() = 0xF0;
    big.back() = 0xF7;
    // Each 70000-byte message is stored as 69999 bytes, without its 0xF7. Only the first two
    // copies become readable: neither the third copy nor the 80001 bytes leave anything to read.
    ring.AppendSysEx(big.data(), int(big.size()));
    // The second byte marks each copy, so the reads show which copies were kept.
    big[1] = 0x22;
    ring.AppendSysEx(big.data(), int(big.size()));
    big[1] = 0x33;
    ring.AppendSysEx(big.data(), int(big.size()));
    std::vector<std::uint8_t> tooBig(80001, 0x11);
    ring.AppendSysEx(tooBig.data(), int(tooBig.size()));
    std::vector<std::uint8_t> first = ring.Next();
    ASSERT_EQ(first.size(), 69999u);
    EXPECT_EQ(first[1], 0x11);
    EXPECT_EQ(ring.Next()[1], 0x22);
    EXPECT_EQ(ring.GetSysExLength(), 0) << "the third did not fit beside two unread ones";
}

TEST_F(PortModel, TheSilentDriverSendsAndReceivesNothing)
{
    Driver driver;
    // Drains activity left from earlier, so the count below reflects only this Send.
    TakeMidiOutActivity();
    driver->Send(0, 0x403C90);
    EXPECT_EQ(TakeMidiOutActivity(), 0);
    EXPECT_EQ(driver->GetKind(), 0);
    EXPECT_EQ(driver->IsAvailable(), 1);
    std::uint8_t message[] = {0xF0, 1, 0xF7};
    // The silent driver drops system-exclusive input, so nothing is pending and ReadSysEx copies
    // nothing.
    driver->AppendSysEx(message, 3);
    EXPECT_EQ(driver->GetSysExLength(), 0);
    EXPECT_EQ(driver->ReadSysEx(message), 0);
    EXPECT_EQ(driver->FilterInput(1, 0, 60, 100), 1);
}

}  // namespace
