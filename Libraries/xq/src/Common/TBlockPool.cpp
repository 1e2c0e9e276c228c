/*
 * Each chunk is one 32-byte-aligned allocation: a Chunk header, then capacity blocks at stride
 * bytes apiece, each a header word before the element. Chunks sit on two doubly linked lists, all
 * chunks in creation order and those with a free block; Allocate pops the first free-list chunk's
 * freeHead, and Free finds a block's chunk again from its header index. A chunk is on the free
 * list exactly while used is below capacity.
 */
#include "TBlockPool.h"

#include <algorithm>
#include <cstring>
#include <new>

struct TBlockPool::Chunk {
    Chunk* prev;
    Chunk* next;
    Chunk* prevFree;
    Chunk* nextFree;
    std::byte* freeHead;
    int used;
    int capacity;
    std::size_t bytes;
};

namespace {

constexpr std::size_t kChunkAlignment = 32;

int RoundUp(int value, int multiple)
{
    return (value + multiple - 1) / multiple * multiple;
}

// A free block's first word links to the next free block; the block may sit
// at a 4-byte boundary only, so the link is copied, never dereferenced.
std::byte* NextFree(std::byte* block)
{
    std::byte* next;
    std::memcpy(&next, block, sizeof next);
    return next;
}

void SetNextFree(std::byte* block, std::byte* next)
{
    std::memcpy(block, &next, sizeof next);
}

}  // namespace

bool TBlockPool::Init(int elementSize, int firstCount, int maxChunkBytes, int flags)
{
    // Release takes the lock itself and std::mutex is not recursive, so it runs before the lock is
    // taken; a second Init drops every earlier chunk.
    Release();
    std::lock_guard<std::mutex> hold(lock_);
    flags_ = flags;
    // The element must hold the free-list link.
    elementSize_ = std::max<int>(elementSize, sizeof(std::byte*));
    const bool aligned = flags & kAligned32;
    headerSize_ = aligned ? 32 : 4;
    // With the library's 28 bytes and no flags the stride is RoundUp(28 + 4, 4) = 32; with
    // kAligned32 it is 32 + RoundUp(28, 32) = 64.
    stride_ = aligned ? headerSize_ + RoundUp(elementSize_, 32) : RoundUp(elementSize_ + headerSize_, 4);
    chunkHeaderSize_ = RoundUp(sizeof(Chunk), aligned ? 32 : 8);
    const long most = maxChunkBytes < 1 ? 0x10000000L : maxChunkBytes;
    // Counts element plus header, not stride or chunk header: 20480 / 32 = 640 blocks at most.
    mostPerChunk_ = static_cast<int>(std::max(1L, most / (elementSize_ + headerSize_)));
    nextCount_ = std::clamp(firstCount, 1, mostPerChunk_);
    largestCount_ = 0;
    if (!NewChunk())
        return false;
    initialised_ = true;
    return true;
}

void TBlockPool::Release()
{
    std::lock_guard<std::mutex> hold(lock_);
    while (first_)
        DeleteChunk(first_);
    initialised_ = false;
}

bool TBlockPool::IsInitialised() const
{
    std::lock_guard<std::mutex> hold(lock_);
    return initialised_;
}

std::byte* TBlockPool::BlockStart(Chunk* chunk, int index) const
{
    return reinterpret_cast<std::byte*>(chunk) + chunkHeaderSize_ + static_cast<std::size_t>(index) * stride_;
}

TBlockPool::Chunk* TBlockPool::NewChunk()
{
    // With kSingleChunk, once the first chunk is full Allocate returns null.
    if ((flags_ & kSingleChunk) && first_)
        return nullptr;
    const int count = nextCount_;
    const std::size_t bytes = chunkHeaderSize_ + static_cast<std::size_t>(count) * stride_;
    void* memory = ::operator new(bytes, std::align_val_t(kChunkAlignment), std::nothrow);
    if (!memory)
        return nullptr;
    Chunk* chunk = new (memory) Chunk {last_, nullptr, nullptr, nullptr, nullptr, 0, count, bytes};
    // Threaded so that the last block is handed out first.
    for (int i = 0; i < count; ++i) {
        // The header word holds i, which Free uses to step back to the chunk.
        std::byte* header = BlockStart(chunk, i);
        const std::uint32_t index = static_cast<std::uint32_t>(i);
        std::memcpy(header, &index, sizeof index);
        SetNextFree(header + headerSize_, chunk->freeHead);
        chunk->freeHead = header + headerSize_;
    }
    (last_ ? last_->next : first_) = chunk;
    last_ = chunk;
    AppendFree(chunk);
    bytesInUse_ += bytes;
    largestCount_ = std::max(largestCount_, count);
    // Doubles only after a chunk of the largest size so far: 40, 80, 160, 320, then 640 at the
    // cap.
    if (nextCount_ == largestCount_)
        nextCount_ = std::min(nextCount_ * 2, mostPerChunk_);
    return chunk;
}

void TBlockPool::AppendFree(Chunk* chunk)
{
    chunk->prevFree = lastFree_;
    chunk->nextFree = nullptr;
    (lastFree_ ? lastFree_->nextFree : firstFree_) = chunk;
    lastFree_ = chunk;
}

void TBlockPool::UnlinkFree(Chunk* chunk)
{
    (chunk->prevFree ? chunk->prevFree->nextFree : firstFree_) = chunk->nextFree;
    (chunk->nextFree ? chunk->nextFree->prevFree : lastFree_) = chunk->prevFree;
    chunk->prevFree = chunk->nextFree = nullptr;
}

void TBlockPool::Unlink(Chunk* chunk)
{
    (chunk->prev ? chunk->prev->next : first_) = chunk->next;
    (chunk->next ? chunk->next->prev : last_) = chunk->prev;
}

void TBlockPool::DeleteChunk(Chunk* chunk)
{
    // Only a chunk with a free block is on the free list.
    if (chunk->used < chunk->capacity)
        UnlinkFree(chunk);
    Unlink(chunk);
    bytesInUse_ -= chunk->bytes;
    chunk->~Chunk();
    ::operator delete(chunk, std::align_val_t(kChunkAlignment));
}

void* TBlockPool::Allocate()
{
    std::lock_guard<std::mutex> hold(lock_);
    if (!initialised_)
        return nullptr;
    // NewChunk appends its chunk to the free list, so firstFree_ is then that chunk.
    if (!firstFree_ && !NewChunk())
        return nullptr;
    Chunk* chunk = firstFree_;
    std::byte* block = chunk->freeHead;
    chunk->freeHead = NextFree(block);
    ++chunk->used;
    if (chunk->used == chunk->capacity)
        UnlinkFree(chunk);
    return block;
}

void TBlockPool::Free(void* pointer)
{
    if (!pointer)
        return;
    std::lock_guard<std::mutex> hold(lock_);
    std::byte* block = static_cast<std::byte*>(pointer);
    std::uint32_t index;
    // E.g. index 3 with stride 32: the chunk starts 4 + 96 + chunkHeaderSize_ bytes before the
    // block.
    std::memcpy(&index, block - headerSize_, sizeof index);
    Chunk* chunk =
        reinterpret_cast<Chunk*>(block - headerSize_ - static_cast<std::size_t>(index) * stride_ - chunkHeaderSize_);
    const bool wasFull = chunk->used == chunk->capacity;
    SetNextFree(block, chunk->freeHead);
    chunk->freeHead = block;
    // A chunk that was full rejoins the free list at its end, behind chunks that already had room.
    if (wasFull)
        AppendFree(chunk);
    if (--chunk->used == 0) {
        const int capacity = chunk->capacity;
        DeleteChunk(chunk);
        // largestCount_ never falls; after an 80-block chunk empties, the next chunk is 80 again
        // rather than the doubled 160.
        if (capacity >= largestCount_)
            nextCount_ = largestCount_;
    }
}

int TBlockPool::NextChunkCount() const
{
    std::lock_guard<std::mutex> hold(lock_);
    return nextCount_;
}

std::size_t TBlockPool::BytesInUse() const
{
    std::lock_guard<std::mutex> hold(lock_);
    return bytesInUse_;
}

std::vector<int> TBlockPool::ChunkCapacities() const
{
    std::lock_guard<std::mutex> hold(lock_);
    std::vector<int> capacities;
    for (Chunk* chunk = first_; chunk; chunk = chunk->next)
        capacities.push_back(chunk->capacity);
    return capacities;
}

TBlockPool& XQBlockPool()
{
    // Made on first call and released by its destructor at program exit.
    static TBlockPool pool;
    return pool;
}
