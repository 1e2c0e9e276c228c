/*
 * Mirrors a list box in two parallel vectors, the items and their selection flags, which every
 * method keeps the same length. Item edits reach the control at once while it is attached, and
 * reads refresh only the flags. WriteControl rebuilds the whole control from the stored items.
 */
#include "TCtrlers.h"
#include "platform/framework/DialogBackend.h"

#include <new>

ICtrlerList* TCtrlerList::Create(TTView* parent, int id, CtrlerHandler handler)
{
    return new (std::nothrow) TCtrlerList(parent, id, std::move(handler), 0);
}

void TCtrlerList::Clear()
{
    if (auto* control = Control())
        control->ResetItems(ControlId());
    items_.clear();
    selected_.clear();
}

void TCtrlerList::Add(TStr item)
{
    if (auto* control = Control())
        control->AddItem(ControlId(), item.Text());
    items_.push_back(std::move(item));
    selected_.push_back(0);
}

void TCtrlerList::Delete(int index)
{
    // Deleting index 5 of a three-item list changes nothing, on the control or in the vectors.
    if (!Inside(index))
        return;
    if (auto* control = Control())
        control->DeleteItem(ControlId(), index);
    items_.erase(items_.begin() + index);
    selected_.erase(selected_.begin() + index);
}

int TCtrlerList::Count()
{
    if (IsDialogOpen())
        ReadControl();
    return static_cast<int>(items_.size());
}

TStr TCtrlerList::GetText(int index)
{
    if (IsDialogOpen())
        ReadControl();
    return Inside(index) ? items_[index] : TStr("");
}

long TCtrlerList::IsSelected(int index)
{
    if (IsDialogOpen())
        ReadControl();
    return Inside(index) ? selected_[index] : 0;
}

void TCtrlerList::SetSelected(int index)
{
    // Without a selection shown the next read would bring the old one back.
    if (auto* control = Control())
        control->SetCurrent(ControlId(), Inside(index) ? index : -1);
    // All flags are cleared first, so SetSelected(-1) or an out-of-range index leaves nothing
    // selected.
    for (long& flag : selected_)
        flag = 0;
    if (Inside(index))
        selected_[index] = 1;
}

void TCtrlerList::ReadControl()
{
    auto* control = Control();
    if (!control)
        return;
    // Only indexes of items stored here are asked about, one query per item.
    for (int i = 0; i < static_cast<int>(items_.size()); ++i) {
        // A failed query never counts as selected.
        const int answer = control->IsItemSelected(ControlId(), i);
        selected_[i] = answer > 0 ? answer : 0;
    }
}

void TCtrlerList::WriteControl()
{
    ApplyEnabled();
    WriteValue();
}

void TCtrlerList::WriteValue()
{
    auto* control = Control();
    if (!control)
        return;
    // Emptied first, so that a second write shows every item once.
    WriteItemList(items_);
    // SetCurrent is called for each flagged index in ascending order, after the list has been
    // rebuilt.
    for (int i = 0; i < static_cast<int>(items_.size()); ++i)
        if (selected_[i])
            control->SetCurrent(ControlId(), i);
}
