#pragma once

#include <atomic>

// A lock that the thread holding it may enter again, with priority
// inheritance so that a low-priority holder cannot stall the audio thread for
// long. Its mutex lives in an allocation of its own (not in the 28-byte block
// pool, which is too small and too loosely aligned for one), made by Create.
class TLock {
public:
    TLock() = default;
    TLock(const TLock&) = delete;
    TLock& operator=(const TLock&) = delete;
    ~TLock() { Destroy(); }

    // Makes the mutex; true when the lock has one (also when it had one
    // already), false when none could be made.
    bool Create();
    bool IsCreated() const { return block_ != nullptr; }
    // Enter and Leave need a created lock: entering one that has no mutex is
    // a programming error that ends the process rather than run unguarded.
    void Enter();
    void Leave();
    // Gives the mutex back; a lock that was never created is left alone.
    void Destroy();

    // Locks created and not yet destroyed, in the whole process.
    static int Living();

private:
    struct Block;
    Block* block_ = nullptr;
};

// Holds a created lock for a scope.
class TLockHold {
public:
    explicit TLockHold(TLock& lock) : lock_(lock) { lock_.Enter(); }
    TLockHold(const TLockHold&) = delete;
    TLockHold& operator=(const TLockHold&) = delete;
    ~TLockHold() { lock_.Leave(); }

private:
    TLock& lock_;
};
