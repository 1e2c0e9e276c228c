/*
 * Tests a pool that hands out fixed-size blocks from chunks it allocates. With a 28-byte block,
 * the stride is 32 and chunks start at 40 blocks. Each new chunk doubles in size up to the byte
 * limit per chunk. Freed blocks are reused first, and a chunk whose blocks all return is released.
 * Flags select 32-byte alignment or a single fixed chunk.
 */
#include "TBlockPool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

class Pool : public ::testing::Test {
protected:
    // Every test in the fixture starts from a freshly initialised pool: 28-byte blocks, 40 per
    // first chunk, at most 20480 bytes per chunk, no flags.
    void SetUp() override { ASSERT_TRUE(pool.Init(28, 40, 20480, 0)); }

    // Allocates count blocks and records a non-fatal failure for any null one, so a single
    // shortfall does not hide the rest of the checks.
    std::vector<void*> Take(int count)
    {
        std::vector<void*> blocks;
        for (int i = 0; i < count; ++i) {
            blocks.push_back(pool.Allocate());
            EXPECT_NE(blocks.back(), nullptr);
        }
        return blocks;
    }

    TBlockPool pool;
};

TEST_F(Pool, ParametersOfTheLibrarysPool)
{
    // The most blocks per chunk is 20480 / 32 = 640. The next chunk is planned at twice the first,
    // 80.
    EXPECT_EQ(pool.Stride(), 32);
    EXPECT_EQ(pool.MostBlocksPerChunk(), 640);
    EXPECT_EQ(pool.ChunkCapacities(), std::vector<int>({40}));
    EXPECT_EQ(pool.NextChunkCount(), 80);
}

// Chunks double from 40 up to the 640 blocks that 20480 bytes hold, then
// stay there.
TEST_F(Pool, ChunksGrowByDoublingUpToTheirLimit)
{
    struct Case {
        int taken;
        std::vector<int> capacities;
    };
    // Trace: 40 fills the first chunk and the 41st opens one of 80. 40 + 80 = 120 fills both, so
    // 121 opens 160. After 280 comes 320, after 600 comes 640, and at 1241 a second 640-block
    // chunk appears.
    const Case cases[] = {
        {40, {40}},
        {41, {40, 80}},
        {120, {40, 80}},
        {121, {40, 80, 160}},
        {281, {40, 80, 160, 320}},
        {601, {40, 80, 160, 320, 640}},
        {1241, {40, 80, 160, 320, 640, 640}},
    };
    int taken = 0;
    std::vector<void*> blocks;
    for (const Case& c : cases) {
        for (void* block : Take(c.taken - taken))
            blocks.push_back(block);
        taken = c.taken;
        EXPECT_EQ(pool.ChunkCapacities(), c.capacities) << c.taken;
    }
    std::size_t bytes = 0;
    for (int capacity : cases[6].capacities)
        bytes += capacity * 32;
    // The six chunks hold 1880 blocks of 32 bytes, or 60160 bytes. The count in use must exceed
    // that.
    EXPECT_GT(pool.BytesInUse(), bytes);
    // A chunk hands out its last block first, one stride apart.
    for (int i = 0; i + 1 < 40; ++i)
        EXPECT_EQ(static_cast<char*>(blocks[i]) - static_cast<char*>(blocks[i + 1]), 32) << i;
}

TEST_F(Pool, AFreedBlockIsTheNextOneHandedOut)
{
    std::vector<void*> blocks = Take(3);
    pool.Free(blocks[1]);
    EXPECT_EQ(pool.Allocate(), blocks[1]);
    // Freeing null must be accepted without effect.
    pool.Free(nullptr);
}

// The 41st block opens the 80-block chunk. Freeing it empties that chunk, which is released, yet
// the next chunk size stays 80. After all 40 blocks return, no chunks remain, and the pool can
// still allocate again.
TEST_F(Pool, AChunkWhoseBlocksAllComeBackIsFreed)
{
    std::vector<void*> first = Take(40);
    void* second = pool.Allocate();
    const std::size_t bytes = pool.BytesInUse();
    pool.Free(second);
    EXPECT_EQ(pool.ChunkCapacities(), std::vector<int>({40}));
    EXPECT_LT(pool.BytesInUse(), bytes);
    // The largest chunk made so far is made again, not a larger one.
    EXPECT_EQ(pool.NextChunkCount(), 80);
    for (void* block : first)
        pool.Free(block);
    EXPECT_TRUE(pool.ChunkCapacities().empty());
    EXPECT_EQ(pool.BytesInUse(), 0u);
    EXPECT_NE(pool.Allocate(), nullptr);
}

TEST(PoolFlags, AlignedBlocksAndASingleChunk)
{
    TBlockPool pool;
    ASSERT_TRUE(pool.Init(40, 4, 20480, TBlockPool::kAligned32 | TBlockPool::kSingleChunk));
    // Stride and alignment are checked separately: each block address must be a multiple of 32,
    // and the single chunk of 4 refuses a fifth block.
    EXPECT_EQ(pool.Stride(), 96);
    for (int i = 0; i < 4; ++i) {
        void* block = pool.Allocate();
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % 32, 0u);
    }
    EXPECT_EQ(pool.Allocate(), nullptr);
}

TEST(PoolFlags, AnUninitialisedPoolGivesNothing)
{
    TBlockPool pool;
    EXPECT_EQ(pool.Allocate(), nullptr);
    // A per-chunk byte limit of 0 falls back to 0x10000000 bytes, or 8388608 blocks of 32.
    ASSERT_TRUE(pool.Init(28, 40, 0, 0));
    EXPECT_EQ(pool.MostBlocksPerChunk(), 0x10000000 / 32);
    pool.Release();
    EXPECT_FALSE(pool.IsInitialised());
    EXPECT_EQ(pool.Allocate(), nullptr);
}

}  // namespace
