#pragma once

#include "KEnsemble.h"
#include "src/base/EPtr.h"
#include "src/base/IFileName.h"
#include "src/base/TList.h"

// One undo record: what a command recorded before its change. The records
// of this host restore nothing; the list only keeps them.
class KEnsemble::TUndo : public TLink {
public:
    TUndo(KEnsemble* document, int value) : document_(document), value_(value) { }
    ~TUndo() noexcept(false) override;

    virtual void UndoChange() = 0;
    virtual void RedoChange() = 0;

    int Value() const { return value_; }

private:
    [[maybe_unused]] KEnsemble* document_;
    int value_;
    // A file the record owns and deletes with itself; none in this host.
    EPtr<IFileName> file_ {nullptr};
};

class TFileUndo : public KEnsemble::TUndo {
public:
    TFileUndo(KEnsemble* document, int kind, void* data, int value) : TUndo(document, value), kind_(kind), data_(data)
    {
    }
    void UndoChange() override { }
    void RedoChange() override { }
    int Kind() const { return kind_; }

private:
    int kind_;
    [[maybe_unused]] void* data_;
};

// The document's undo state: a pending request, committed once into a
// record at the front of the list. Recording is off unless "UndoEnabled" is
// set and "UndoMax" is above 0; the list is never trimmed to "UndoMax".
class KEnsemble::TUndoList {
public:
    // enabled and max as read from "UndoEnabled" and "UndoMax".
    TUndoList(KEnsemble* document, int enabled, int max);
    ~TUndoList() noexcept(false);

    void Reset();
    void Record(int kind, void* data, int value);

    int State() const { return state_; }
    int Count() const { return list_.Count(); }
    TUndo* Current() const { return current_; }
    TUndo* Front() const { return static_cast<TUndo*>(list_.First()); }

private:
    void SetPending(int kind, void* data, int value);
    void Commit();
    void ResetPending();
    void AddRecord(int kind, void* data, int value);

    KEnsemble* document_;
    int enabled_;
    int max_;
    int state_ = 1;
    int pendingKind_ = kNone;
    void* pendingData_ = nullptr;
    int pendingValue_ = 0;
    int committed_ = 0;
    int busy_ = 0;
    TUndo* current_ = nullptr;
    TList list_;

    static constexpr int kNone = 10;
};
