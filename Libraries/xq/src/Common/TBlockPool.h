#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

// A pool of fixed-size blocks carved from chunks that grow geometrically:
// each block carries a 32-bit header word (the block's index in its chunk,
// from which its chunk is found again), a freed block is the next one handed
// out, and a chunk whose last block comes back is freed at once. Safe from
// any thread: every operation holds the pool's own lock.
class TBlockPool {
public:
    // Flags: never more than one chunk; blocks aligned to 32 bytes with a
    // 32-byte block header and a chunk header rounded up to 32 bytes.
    static constexpr int kSingleChunk = 1;
    static constexpr int kAligned32 = 4;

    TBlockPool() = default;
    TBlockPool(const TBlockPool&) = delete;
    TBlockPool& operator=(const TBlockPool&) = delete;
    ~TBlockPool() { Release(); }

    // Sets the parameters and makes the first chunk; false when the chunk
    // memory cannot be had (the pool stays uninitialised). maxChunkBytes
    // below 1 means 0x10000000.
    bool Init(int elementSize, int firstCount, int maxChunkBytes, int flags);
    // Frees every chunk, whatever is still taken from them; uninitialised.
    void Release();
    bool IsInitialised() const;

    // A block of the element size, or null when no chunk memory can be had
    // (or the pool is uninitialised). Never allocates while a chunk has room.
    void* Allocate();
    // Gives a block back; null is ignored.
    void Free(void* block);

    // What the pool looks like, for its users' checks.
    int Stride() const { return stride_; }
    int MostBlocksPerChunk() const { return mostPerChunk_; }
    int NextChunkCount() const;
    std::size_t BytesInUse() const;
    // Capacities of the chunks, in the order they were made.
    std::vector<int> ChunkCapacities() const;

private:
    struct Chunk;

    Chunk* NewChunk();
    void Unlink(Chunk* chunk);
    void UnlinkFree(Chunk* chunk);
    void AppendFree(Chunk* chunk);
    void DeleteChunk(Chunk* chunk);
    std::byte* BlockStart(Chunk* chunk, int index) const;

    mutable std::mutex lock_;
    bool initialised_ = false;
    int elementSize_ = 0;
    int headerSize_ = 4;
    int stride_ = 0;
    int chunkHeaderSize_ = 0;
    int nextCount_ = 0;
    int largestCount_ = 0;
    int mostPerChunk_ = 0;
    int flags_ = 0;
    std::size_t bytesInUse_ = 0;
    Chunk* first_ = nullptr;
    Chunk* last_ = nullptr;
    Chunk* firstFree_ = nullptr;
    Chunk* lastFree_ = nullptr;
};

// The library's pool: 28-byte elements, first chunk of 40 blocks, chunks of
// at most 20480 bytes. Made uninitialised at static initialisation;
// Init_XQ initialises it and Exit_XQ releases it.
TBlockPool& XQBlockPool();
