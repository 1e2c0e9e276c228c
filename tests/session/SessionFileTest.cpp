/*
 * Tests how the host reads and writes session files: the exact byte layout, and the round trip of
 * the MIDI channels, filter, through flag and plug-in chunk. They also cover big-endian Mac files,
 * refusal of damaged files, and the last session carried over restarts. SessionBytes builds a file
 * field by field, so that each case can spoil just one of them.
 */
#include "SessionFile.h"
#include "HostRig.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Reads the whole file; a file that cannot be opened gives an empty vector.
Bytes ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const std::filesystem::path& path, const Bytes& bytes)
{
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

void PutLittle(Bytes& bytes, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(std::uint8_t(v >> (8 * i)));
}

void PutBig(Bytes& bytes, std::uint32_t v)
{
    for (int i = 3; i >= 0; --i)
        bytes.push_back(std::uint8_t(v >> (8 * i)));
}

// A session file as the host writes it, or with the Mac tag big-endian;
// every field can be spoilt by the caller afterwards.
Bytes SessionBytes(bool big, std::uint32_t version, const std::string& title, std::int32_t upper, std::int32_t length,
    const Bytes& chunk)
{
    // Every 32-bit field goes through put, so big swaps the byte order of all of them.
    auto put = [big](Bytes& b, std::uint32_t v) { big ? PutBig(b, v) : PutLittle(b, v); };
    // The five-byte tag: 01 01 for the little-endian layout, 02 02 for the big-endian one.
    Bytes bytes = big ? Bytes {0x3A, 2, 2, 0, 0} : Bytes {0x3A, 1, 1, 0, 0};
    // After the tag come: title length, title, version, a zero word, upper, lower (4), pedal (9),
    // filter, through, chunk length and chunk. With the 15-character title, upper sits at
    // 5+4+15+4+4 = 32 and the header ends at 56.
    put(bytes, std::uint32_t(title.size()));
    bytes.insert(bytes.end(), title.begin(), title.end());
    put(bytes, version);
    put(bytes, 0);
    put(bytes, std::uint32_t(upper));
    put(bytes, 4);
    put(bytes, 9);
    put(bytes, 0x00210004);
    put(bytes, 1);
    put(bytes, std::uint32_t(length));
    bytes.insert(bytes.end(), chunk.begin(), chunk.end());
    return bytes;
}

const Bytes kChunk {0xC0, 0xFF, 0xEE, 0x00, 0x42};

class Sessions : public ::testing::Test {
protected:
    void SetUp() override
    {
        rig.Start();
        rig.rig.plugIn->chunk = {1, 2, 3};
        midi().upper = 5;
        midi().lower = 6;
        midi().pedal = 7;
        midi().filter = 0x12345678;
        midi().through = 1;
    }

    TMidiDouble& midi() { return *rig.rig.midi; }
    TPlugInDouble& plugIn() { return *rig.rig.plugIn; }

    bool Load(const std::filesystem::path& path)
    {
        EPtr<IFileName> name;
        name->SetFullPath(path.c_str());
        return rig.host->LoadSession(name.Get());
    }
    void Save(const std::filesystem::path& path)
    {
        EPtr<IFileName> name;
        name->SetFullPath(path.c_str());
        rig.host->SaveSession(name.Get());
    }

    HostRig rig;
};

TEST_F(Sessions, AreWrittenByteForByte)
{
    Save(rig.File("a.q9s"));
    // 15 is the title length in little-endian order. Version 100, the zero word, the fixture's
    // channels 5, 6 and 7, its filter and through flag follow, then chunk length 3 and the chunk.
    Bytes expected {0x3A, 1, 1, 0, 0, 15, 0, 0, 0};
    const std::string title = "Q9 Session File";
    expected.insert(expected.end(), title.begin(), title.end());
    for (std::uint32_t v : {100u, 0u, 5u, 6u, 7u, 0x12345678u, 1u, 3u})
        PutLittle(expected, v);
    expected.insert(expected.end(), {1, 2, 3});
    EXPECT_EQ(ReadAll(rig.File("a.q9s")), expected);
}

TEST_F(Sessions, ReadBackEveryValueAndTheChunk)
{
    Save(rig.File("a.q9s"));
    // Every value is cleared, so the load must supply each one.
    midi().upper = midi().lower = midi().pedal = 0;
    midi().filter = 0;
    midi().through = 0;
    plugIn().chunk.clear();
    rig.rig.log.Clear();
    ASSERT_TRUE(Load(rig.File("a.q9s")));
    EXPECT_EQ(midi().upper, 5);
    EXPECT_EQ(midi().lower, 6);
    EXPECT_EQ(midi().pedal, 7);
    EXPECT_EQ(midi().filter, 0x12345678u);
    EXPECT_EQ(midi().through, 1);
    EXPECT_EQ(plugIn().chunk, (std::vector<unsigned char> {1, 2, 3}));
    // The port is paused around the state change.
    const auto log = rig.rig.log.Entries();
    EXPECT_EQ(log, (std::vector<std::string> {"plug-in suspend", "plug-in chunk 3", "plug-in resume"}));
    EXPECT_TRUE(rig.Messages().empty());
}

TEST_F(Sessions, AMacFileReadsBigEndianAndAnOlderVersionIsRead)
{
    // Version 99 is older than 100 and is still read, and an upper channel of -1 is accepted.
    WriteAll(rig.File("mac.q9s"), SessionBytes(true, 99, "Q9 Session File", -1, 5, kChunk));
    ASSERT_TRUE(Load(rig.File("mac.q9s")));
    EXPECT_EQ(midi().upper, -1) << "-1 turns the upper manual off";
    EXPECT_EQ(midi().lower, 4);
    EXPECT_EQ(midi().pedal, 9);
    EXPECT_EQ(midi().filter, 0x00210004u);
    EXPECT_EQ(plugIn().chunk, kChunk);
}

// A damaged file is refused whole: the one message, and nothing of it
// reaches the driver or the plug-in.
TEST_F(Sessions, ADamagedFileChangesNothing)
{
    struct Case {
        const char* what;
        Bytes bytes;
    };
    // Each file differs from a good one in a single way. The version is newer than 100, a tag byte
    // is wrong, or one title letter is changed. It may be two bytes short, have a chunk length out
    // of range, or carry channel 16 or -2. The title length may run past the end, or there may be
    // no bytes at all.
    Bytes cut = SessionBytes(false, 100, "Q9 Session File", 3, 5, kChunk);
    cut.resize(cut.size() - 2);
    Bytes badTag = SessionBytes(false, 100, "Q9 Session File", 3, 5, kChunk);
    badTag[2] = 2;
    const Case cases[] = {
        {"version 101", SessionBytes(false, 101, "Q9 Session File", 3, 5, kChunk)},
        {"tag 3A 01 02 00 00", badTag},
        {"another title", SessionBytes(false, 100, "Q9 Session Filf", 3, 5, kChunk)},
        {"cut inside the chunk", cut},
        {"length -1", SessionBytes(false, 100, "Q9 Session File", 3, -1, kChunk)},
        {"length 0", SessionBytes(false, 100, "Q9 Session File", 3, 0, kChunk)},
        {"length 0x7FFFFFFF", SessionBytes(false, 100, "Q9 Session File", 3, 0x7FFFFFFF, kChunk)},
        {"channel 16", SessionBytes(false, 100, "Q9 Session File", 16, 5, kChunk)},
        {"channel -2", SessionBytes(false, 100, "Q9 Session File", -2, 5, kChunk)},
        {"a title length beyond the file", Bytes {0x3A, 1, 1, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F, 'Q'}},
        {"empty", Bytes {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Messages and the log are cleared for each case, so each case must show exactly one
        // message of kind 0 and log nothing from the driver or the plug-in.
        msgbox::ClearRecorded();
        rig.rig.log.Clear();
        WriteAll(rig.File("bad.q9s"), c.bytes);
        EXPECT_FALSE(Load(rig.File("bad.q9s")));
        EXPECT_EQ(rig.Messages(), (std::vector<std::string> {"Not a valid Orvex Q9 file."}));
        EXPECT_EQ(msgbox::Recorded()[0].kind, 0);
        EXPECT_EQ(midi().upper, 5);
        EXPECT_EQ(midi().lower, 6);
        EXPECT_EQ(midi().filter, 0x12345678u);
        EXPECT_EQ(midi().through, 1);
        EXPECT_TRUE(rig.rig.log.Entries().empty()) << rig.rig.log.Entries()[0];
    }
    msgbox::ClearRecorded();
    // A file that is not there also fails, with one message.
    EXPECT_FALSE(Load(rig.File("missing.q9s")));
    EXPECT_EQ(rig.Messages().size(), 1u);
}

// A file that parses but whose chunk the plug-in refuses was not loaded: the
// one message, and false; the MIDI values are applied by then and stay.
TEST_F(Sessions, AChunkThePlugInRefusesIsNotLoaded)
{
    WriteAll(rig.File("refused.q9s"), SessionBytes(false, 100, "Q9 Session File", 3, 5, kChunk));
    // The file's MIDI values (upper 3, pedal 9) are applied before the chunk is refused, and they
    // stay.
    plugIn().acceptsChunk = false;
    msgbox::ClearRecorded();
    EXPECT_FALSE(Load(rig.File("refused.q9s")));
    ASSERT_EQ(rig.Messages(), (std::vector<std::string> {"Not a valid Orvex Q9 file."}));
    EXPECT_EQ(msgbox::Recorded()[0].kind, 0);
    EXPECT_EQ(midi().upper, 3);
    EXPECT_EQ(midi().pedal, 9);
}

TEST_F(Sessions, AnEmptyChunkTouchesNoFile)
{
    // With an empty chunk nothing is written: the old file keeps its three bytes and no new file
    // appears.
    WriteAll(rig.File("old.q9s"), {1, 2, 3});
    plugIn().chunk.clear();
    Save(rig.File("old.q9s"));
    Save(rig.File("new.q9s"));
    EXPECT_EQ(ReadAll(rig.File("old.q9s")), (Bytes {1, 2, 3}));
    EXPECT_FALSE(std::filesystem::exists(rig.File("new.q9s")));
}

// The last session is written at exit and read at the next start, and it
// never becomes the session that Save writes to.
TEST_F(Sessions, TheLastSessionCarriesTheChannelsOverARestart)
{
    midi().upper = 11;
    // Stopping the host writes the last session, and byte 32 holds the upper channel's low byte.
    rig.Stop();
    const Bytes last = ReadAll(HostRig::LastSession());
    ASSERT_GE(last.size(), 36u);
    EXPECT_EQ(last[32], 11) << "the upper channel at offset 32";

    rig.Start();
    EXPECT_EQ(midi().upper, 11);
    EXPECT_EQ(plugIn().chunk, (std::vector<unsigned char> {1, 2, 3}));
    TStr folder;
    // After start-up loads the last session, the session name has no folder.
    EXPECT_TRUE(rig.host->SessionName()->GetDirectory(folder).IsEmpty());
    EXPECT_TRUE(rig.Messages().empty());
}

// A last session that could not be loaded, a newer version's or one the
// plug-in refuses, is kept under a name of its own at exit; the exit writes
// the new one beside it.
TEST_F(Sessions, ALastSessionThatWasNotLoadedIsKeptAtExit)
{
    // kept collects files named LastSession.damaged-*.q9s in the last session's folder.
    const std::filesystem::path folder = HostRig::LastSession().parent_path();
    const auto kept = [&] {
        std::vector<std::filesystem::path> found;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("LastSession.damaged-", 0) == 0 && name.ends_with(".q9s"))
                found.push_back(entry.path());
        }
        return found;
    };
    const Bytes newer = SessionBytes(false, 101, "Q9 Session File", 3, 5, kChunk);
    const Bytes refused = SessionBytes(false, 100, "Q9 Session File", 3, 5, kChunk);
    // Two cases: a version-101 file that the parser refuses, and a valid file whose chunk the
    // plug-in refuses through the rig's acceptsChunk flag.
    for (const Bytes* file : {&newer, &refused}) {
        rig.Stop();
        for (const auto& old : kept())
            std::filesystem::remove(old);
        WriteAll(HostRig::LastSession(), *file);
        // The refusal applies only to the start-up load; the flag is set back right after Start.
        rig.rig.acceptsChunk = file != &refused;
        rig.Start();
        rig.rig.acceptsChunk = true;
        plugIn().chunk = {1, 2, 3};
        rig.Stop();
        const auto aside = kept();
        // Exactly one copy holds the old bytes unchanged, and the new last session is 56 header
        // bytes plus the 3-byte chunk.
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadAll(aside[0]), *file);
        std::filesystem::remove(aside[0]);
        EXPECT_EQ(ReadAll(HostRig::LastSession()).size(), 56u + 3u) << "the new last session";
    }
}

TEST_F(Sessions, AMissingLastSessionIsNoMessage)
{
    // With no last session, start-up shows no message and the upper channel reads 0 afterwards.
    rig.Stop();
    std::filesystem::remove(HostRig::LastSession());
    msgbox::ClearRecorded();
    rig.Start();
    EXPECT_TRUE(rig.Messages().empty());
    EXPECT_EQ(midi().upper, 0);
}

}  // namespace
