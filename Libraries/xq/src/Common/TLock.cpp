/*
 * Each created lock owns a heap Block holding a recursive pthread mutex; living counts locks
 * between Create and Destroy across the process, which Exit_XQ checks.
 */
#include "TLock.h"

#include <cstdio>
#include <cstdlib>
#include <new>
#include <pthread.h>

struct TLock::Block {
    pthread_mutex_t mutex;
};

namespace {

std::atomic<int> living {0};

[[noreturn]] void Unguarded()
{
    std::fputs("xq: a lock without its mutex was entered\n", stderr);
    std::abort();
}

}  // namespace

bool TLock::Create()
{
    if (block_)
        return true;
    Block* block = new (std::nothrow) Block;
    if (!block)
        return false;
    pthread_mutexattr_t attributes;
    bool made = pthread_mutexattr_init(&attributes) == 0;
    if (made) {
        made = pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE) == 0;
        // Priority inheritance where the system offers it; a plain recursive
        // mutex otherwise.
        pthread_mutexattr_setprotocol(&attributes, PTHREAD_PRIO_INHERIT);
        // Short-circuits, so a failed settype makes no mutex and the block is freed.
        made = made && pthread_mutex_init(&block->mutex, &attributes) == 0;
        pthread_mutexattr_destroy(&attributes);
    }
    if (!made) {
        delete block;
        return false;
    }
    block_ = block;
    ++living;
    return true;
}

void TLock::Enter()
{
    // A failed pthread_mutex_lock also ends the process.
    if (!block_ || pthread_mutex_lock(&block_->mutex) != 0)
        Unguarded();
}

void TLock::Leave()
{
    if (!block_)
        Unguarded();
    // The unlock result is not checked.
    pthread_mutex_unlock(&block_->mutex);
}

void TLock::Destroy()
{
    if (!block_)
        return;
    pthread_mutex_destroy(&block_->mutex);
    delete block_;
    block_ = nullptr;
    --living;
}

int TLock::Living()
{
    return living;
}
