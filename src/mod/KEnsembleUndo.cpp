/*
 * Keeps the document's undo list. A command's record passes through a pending slot, is committed
 * once, and becomes a TFileUndo at the front of the list, which current_ marks. busy_ makes Reset,
 * SetPending, Commit and ResetPending leave the list alone while AddRecord edits it.
 */
#include "KEnsembleUndo.h"

#include "src/base/OutOfMemory.h"

#include <new>

KEnsemble::TUndo::~TUndo() noexcept(false)
{
    DestructorBracket([this] {
        if (file_.Get())
            file_->Delete();
    });
}

KEnsemble::TUndoList::TUndoList(KEnsemble* document, int enabled, int max)
    : document_(document), enabled_(enabled), max_(max)
{
}

KEnsemble::TUndoList::~TUndoList() noexcept(false)
{
    DestructorBracket([this] { list_.DeleteAll(); });
}

void KEnsemble::TUndoList::Reset()
{
    state_ = 1;
    // While a record is being added the list is kept; only state_ changes.
    if (!busy_) {
        list_.DeleteAll();
        current_ = nullptr;
    }
}

void KEnsemble::TUndoList::Record(int kind, void* data, int value)
{
    SetPending(kind, data, value);
    Commit();
    ResetPending();
}

void KEnsemble::TUndoList::SetPending(int kind, void* data, int value)
{
    if (busy_)
        return;
    pendingKind_ = kind;
    pendingData_ = data;
    pendingValue_ = value;
    committed_ = 0;
}

void KEnsemble::TUndoList::Commit()
{
    // committed_ keeps one pending request from becoming two records.
    if (busy_ || committed_)
        return;
    AddRecord(pendingKind_, pendingData_, pendingValue_);
    committed_ = 1;
}

void KEnsemble::TUndoList::ResetPending()
{
    if (busy_)
        return;
    pendingKind_ = kNone;
    pendingData_ = nullptr;
    pendingValue_ = 0;
    committed_ = 0;
}

void KEnsemble::TUndoList::AddRecord(int kind, void* data, int value)
{
    // Kinds 0 to 6 except 5 make records; any other kind, such as kNone, only clears state_.
    const bool recorded = kind >= 0 && kind <= 6 && kind != 5;
    if (max_ > 0 && enabled_ != 0 && recorded) {
        busy_ = 1;
        // Records a later redo would have used are dropped.
        while (!list_.IsEmpty() && list_.First() != current_)
            list_.PopFront()->Destroy();
        if (TUndo* record = new (std::nothrow) TFileUndo(document_, kind, data, value)) {
            list_.PushFront(record);
            current_ = record;
        } else {
            // On failure the list and current_ stay as they were, with the dropped records gone.
            ReportOutOfMemory();
        }
        busy_ = 0;
    }
    state_ = 0;
}

void KEnsemble::ResetUndo()
{
    undo_->Reset();
}

void KEnsemble::RecordUndo(int kind, void* data, int value)
{
    undo_->Record(kind, data, value);
}
