// The host chunk: a plug-in saved in a host's project comes back exactly as
// it was, whichever way the host hands the bytes back.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "OrganRig.h"
#include "Q9ParameterTable.h"
#include "StreamLayout.h"

namespace {

// The built plug-in, loaded as a host loads it.
std::unique_ptr<VstTestHost> loadedOrgan()
{
    testFolders();
    auto host = std::make_unique<VstTestHost>();
    if (!host->load(Q9_PLUGIN_PATH))
        ADD_FAILURE() << host->loadError();
    host->start();
    return host;
}

// The organ's level with a chord held, after the attack.
double chordLevel(VstTestHost& host)
{
    for (int note : {60, 64, 67})
        host.noteOn(0, note, 100);
    host.render(11025);
    const double level = host.render(11025).rms();
    for (int note : {60, 64, 67})
        host.noteOff(0, note);
    host.render(4410);
    return level;
}

// A state far from the one the organ starts with, the note settings too.
void moveEverything(VstTestHost& host)
{
    host.dispatch(effSetProgram, 0, 37);
    char name[] = "Saved In A Project";
    host.dispatch(effSetProgramName, 0, 0, name);
    for (int i = 0; i < kQ9ParameterCount; ++i)
        host.setParameter(i, float((i * 5) % 9) / 8.0f);
    host.setParameter(q9param::kExpression, 0.3f);
    host.setParameter(q9param::kRotorOn, 0.0f);  // rotary speaker off: a steady level
    std::vector<char> chunk = host.getChunk();
    const auto fields = streamFields(chunk);
    const std::size_t performance = fields.size() - 10;
    const int settings[] = {60, 36, 12, -12, 12, 50};  // splits, transpositions, tones
    for (int k = 0; k < 6; ++k)
        setInt(chunk, fields[performance + 2 + k], settings[k]);
    ASSERT_EQ(host.setChunk(chunk), 1);
}

TEST(Chunk, ASavedOrganComesBackAsItWas)
{
    auto saved = loadedOrgan();
    moveEverything(*saved);
    const std::vector<char> chunk = saved->getChunk();
    const double savedLevel = chordLevel(*saved);
    ASSERT_GT(savedLevel, 1e-3) << "the saved organ sounds";

    auto restored = loadedOrgan();
    ASSERT_EQ(restored->setChunk(chunk), 1);
    EXPECT_EQ(restored->getChunk(), chunk);
    EXPECT_EQ(restored->dispatch(effGetProgram), 37);
    for (int i = 0; i < kQ9ParameterCount; ++i)
        EXPECT_EQ(restored->getParameter(i), saved->getParameter(i)) << "parameter " << i;
    for (int p = 0; p <= 120; ++p)
        EXPECT_EQ(restored->text(effGetProgramNameIndexed, p), saved->text(effGetProgramNameIndexed, p));

    // The live expression comes back with the project: the same level, well
    // below that of an organ that was not restored.
    EXPECT_NEAR(chordLevel(*restored), savedLevel, 0.1 * savedLevel);
    // (The registrations differ in Volume: the fresh organ takes the saved
    // one's parameters but the expression.)
    auto fresh = loadedOrgan();
    for (int i = 0; i < kQ9ParameterCount; ++i)
        if (i != q9param::kExpression)
            fresh->setParameter(i, saved->getParameter(i));
    EXPECT_GT(chordLevel(*fresh), 2.0 * savedLevel);
}

TEST(Chunk, TheLayoutHoldsABankAndTheSettings)
{
    auto organ = loadedOrgan();
    const std::vector<char> chunk = organ->getChunk(false);
    EXPECT_EQ(organ->getChunk(true), chunk) << "a preset request writes the whole bank too";
    std::size_t expected = 5 + 12 + 8 + 40;
    for (int p = 0; p <= 120; ++p)
        expected += 4 + organ->text(effGetProgramNameIndexed, p).size() + 216;
    EXPECT_EQ(chunk.size(), expected);
    const std::vector<char> tag = {0x3A, 1, 1, 0, 0};
    EXPECT_EQ(std::vector<char>(chunk.begin(), chunk.begin() + 5), tag);
}

// A chunk from a big-endian writer reads the same, and what is written
// after it is little-endian again, as the tag says.
TEST(Chunk, ABigEndianChunkIsWrittenBackLittleEndian)
{
    auto saved = loadedOrgan();
    moveEverything(*saved);
    const std::vector<char> chunk = saved->getChunk();
    auto restored = loadedOrgan();
    ASSERT_EQ(restored->setChunk(bigEndianCopy(chunk)), 1);
    EXPECT_EQ(restored->getChunk(), chunk);
}

TEST(Chunk, TheHostMayHandBackTheChunksOwnBuffer)
{
    auto organ = loadedOrgan();
    moveEverything(*organ);
    void* data = nullptr;
    const VstIntPtr size = organ->dispatch(effGetChunk, 0, 0, &data);
    ASSERT_GT(size, 0);
    const std::vector<char> before(static_cast<char*>(data), static_cast<char*>(data) + size);
    EXPECT_EQ(organ->dispatch(effSetChunk, 0, size, data), 1);
    EXPECT_EQ(organ->getChunk(), before);
}

}  // namespace
