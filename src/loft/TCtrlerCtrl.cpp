/*
 * Holds what every controller shares. It finds its dialog through the view tree's root at
 * construction and binds its command on the parent. It reaches the control only between Attach and
 * Detach, and only while that dialog reports open.
 */
#include "TCtrlerCtrl.h"

#include "TCtrler.h"
#include "pc/loft/DDlg.h"
#include "platform/framework/DialogBackend.h"

void RegisterControlCommand(int id, TTView* target, CtrlerHandler handler)
{
    // The command goes on the parent, so the handler later runs with the parent view as its
    // argument.
    if (id != 0 && handler && target)
        target->AddCommand(id, std::move(handler));
}

TCtrlerCtrl::TCtrlerCtrl(TTView* parent, int controlId, CtrlerHandler handler, int validatesOnOK)
    : TTView(parent, 0), id_(controlId), validates_(validatesOnOK)
{
    // The dialog is looked up once, here: a controller built under a root that is not a TCtrler
    // keeps dialog_ null and never counts as open.
    if (auto* root = dynamic_cast<TCtrler*>(FindRoot(nullptr)))
        dialog_ = root->GetDCtrler();
    RegisterControlCommand(controlId, parent, std::move(handler));
}

void TCtrlerCtrl::Attach()
{
    DDlg* dialog = dialog_ ? dialog_->GetDialog() : nullptr;
    framework::DialogWindow* window = dialog ? dialog->Window() : nullptr;
    // A window lacking this id leaves window_ null, so every later write only stores the value.
    window_ = window && window->Has(id_) ? window : nullptr;
}

void TCtrlerCtrl::Detach()
{
    window_ = nullptr;
}

int TCtrlerCtrl::IsDialogOpen() const
{
    return dialog_ && dialog_->open ? 1 : 0;
}

framework::DialogWindow* TCtrlerCtrl::Control() const
{
    return IsDialogOpen() ? window_ : nullptr;
}

void TCtrlerCtrl::SetEnabled(int on)
{
    enabled_ = on;
    if (IsDialogOpen())
        ApplyEnabled();
}

void TCtrlerCtrl::ApplyEnabledState()
{
    if (auto* control = Control())
        control->SetEnabled(id_, enabled_ != 0);
}

void TCtrlerCtrl::WriteItemList(const std::vector<TStr>& items)
{
    auto* control = Control();
    if (!control)
        return;
    // Reset first, so writing the items a, b twice still shows a, b and not a, b, a, b.
    control->ResetItems(id_);
    for (const TStr& item : items)
        control->AddItem(id_, item.Text());
}
