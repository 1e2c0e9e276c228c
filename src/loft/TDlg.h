#pragma once

#include "TCtrler.h"

class DDlg;

class IDlg : public virtual IBase {
public:
    // Runs the dialog modally: 1 for OK, 2 for Cancel, -1 when its window
    // could not be made.
    virtual int DoModal() = 0;
};

// A dialog: its controllers are its children, made by the subclass's
// constructor, and each control's notification runs the operation the
// controller bound to its id. Opening attaches every controller to its
// control and writes the values in; OK reads the enabled ones back.
//
// Usage:
//     class TMyDlg : public TDlg {
//     public:
//         TMyDlg() : TDlg(5506) { edit_ = TCtrlerEdit::Create(this, 3620, "", nullptr); }
//     };
//     TMyDlg dialog; if (dialog.DoModal() == 1) use(dialog.edit_->GetText());
class TDlg : public TCtrler, public IDlg {
public:
    explicit TDlg(int templateId);
    ~TDlg() noexcept(false) override;

    int DoModal() override;
    int WasAccepted() const;
    // Opens the window without waiting.
    virtual void Create();
    // When the window exists: cancel runs the Cancel path, else the OK path.
    virtual void Close(int cancel);
    DDlg* Dialog() const { return dialog_; }

private:
    DDlg* dialog_;
};
