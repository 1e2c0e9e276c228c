#include "TDlg.h"

#include "pc/loft/DDlg.h"
#include "src/base/DestructorBracket.h"

TDlg::TDlg(int templateId) : dialog_(new DDlg(this, templateId))
{
    dctrler_ = dialog_;
}

TDlg::~TDlg() noexcept(false)
{
    // The controllers let go of their controls while they still exist; the
    // view part destroys them afterwards.
    DestructorBracket([this] {
        delete dialog_;
        dialog_ = nullptr;
        dctrler_ = nullptr;
    });
}

int TDlg::DoModal()
{
    const int result = dialog_->DoModal();
    dialog_->accepted = result == 1 ? 1 : 0;
    return result;
}

int TDlg::WasAccepted() const
{
    return dialog_->accepted;
}

void TDlg::Create()
{
    dialog_->Create();
}

void TDlg::Close(int cancel)
{
    if (!dialog_->HasWindow())
        return;
    if (cancel)
        dialog_->OnCancel();
    else
        dialog_->OnOK();
}
