/*
 * Keeps a combo box's items and its selected index, -1 for none. Item changes reach the control at
 * once while it is attached. The selection is read back on demand and written through when set.
 */
#include "TCtrlers.h"
#include "platform/framework/DialogBackend.h"

#include <new>

ICtrlerMenu* TCtrlerMenu::Create(TTView* parent, int id, CtrlerHandler handler)
{
    return new (std::nothrow) TCtrlerMenu(parent, id, std::move(handler), 0);
}

void TCtrlerMenu::Clear()
{
    items_.clear();
    if (auto* control = Control())
        control->ResetItems(ControlId());
}

void TCtrlerMenu::Add(TStr item)
{
    if (auto* control = Control())
        control->AddItem(ControlId(), item.Text());
    items_.push_back(std::move(item));
}

void TCtrlerMenu::SetSelection(int index)
{
    // The index is stored as given, with no check against the item count.
    selection_ = index;
    if (IsDialogOpen())
        WriteSelection();
}

int TCtrlerMenu::GetSelection()
{
    if (IsDialogOpen())
        ReadControl();
    return selection_;
}

void TCtrlerMenu::ReadControl()
{
    auto* control = Control();
    if (!control)
        return;
    const int read = control->GetCurrent(ControlId());
    // A read of -1 from a control showing no selection counts as a change when something was
    // selected before.
    if (read != selection_) {
        selection_ = read;
        changed_ = 1;
    }
}

void TCtrlerMenu::WriteControl()
{
    // Items go in before the selection, since the selection is an index into them.
    WriteItems();
    WriteSelection();
    ApplyEnabled();
}

void TCtrlerMenu::WriteItems()
{
    WriteItemList(items_);
}

void TCtrlerMenu::WriteSelection()
{
    if (auto* control = Control())
        control->SetCurrent(ControlId(), selection_);
}

void TCtrlerMenu::SetFocus()
{
    if (auto* control = Control())
        control->Focus(ControlId());
}
