/*
 * Keeps a check box's state as 0 or 1 while its dialog is closed. While the dialog is open,
 * GetValue reads the control before answering and SetValue writes straight through. WriteControl,
 * run when the dialog opens, applies the enabled state and then the value.
 */
#include "TCtrlers.h"
#include "platform/framework/DialogBackend.h"

#include <new>

ICtrlerBoolean* TCtrlerBoolean::Create(TTView* parent, int id, int initialValue, CtrlerHandler handler)
{
    return new (std::nothrow) TCtrlerBoolean(parent, id, initialValue, std::move(handler));
}

TCtrlerBoolean::TCtrlerBoolean(TTView* parent, int id, int value, CtrlerHandler handler)
    : TCtrlerCtrl(parent, id, std::move(handler), 0), value_(value)
{
}

int TCtrlerBoolean::GetValue()
{
    if (IsDialogOpen())
        ReadControl();
    return value_;
}

void TCtrlerBoolean::SetValue(int value)
{
    value_ = value;
    if (IsDialogOpen())
        WriteValue();
}

void TCtrlerBoolean::ReadControl()
{
    auto* control = Control();
    if (!control)
        return;
    // Only a check state of exactly 1 counts as on, so an indeterminate box reads 0. changed_ is
    // set only when the read differs from the stored value.
    const int read = control->GetCheck(ControlId()) == 1 ? 1 : 0;
    if (read != value_) {
        value_ = read;
        changed_ = 1;
    }
}

void TCtrlerBoolean::WriteControl()
{
    ApplyEnabled();
    WriteValue();
}

void TCtrlerBoolean::WriteValue()
{
    if (auto* control = Control())
        control->SetCheck(ControlId(), value_ ? 1 : 0);
}
