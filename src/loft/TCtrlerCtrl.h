#pragma once

#include "TTView.h"
#include "src/base/TMessage.h"

#include <functional>
#include <vector>

class DCtrler;
namespace framework {
class DialogWindow;
}

// What a control's notification runs: an operation of the controller's
// parent (normally the dialog). Empty: the control runs nothing.
using CtrlerHandler = std::function<void(TTView&)>;
template <class V> CtrlerHandler Handler(void (V::*member)())
{
    return [member](TTView& view) { (static_cast<V&>(view).*member)(); };
}

// Binds id to handler on target, unless id is 0 or the handler is empty.
void RegisterControlCommand(int id, TTView* target, CtrlerHandler handler);

class ICtrlerCtrl : public virtual IBase {
public:
    virtual void SetEnabled(int on) = 0;
    virtual int IsEnabled() = 0;
    // Whether a read ever found a new value since construction.
    virtual int IsChanged() = 0;
    virtual void ReadControl() = 0;
    virtual void WriteControl() = 0;
    virtual void ApplyEnabled() = 0;
    virtual int IsInputValid() = 0;
    virtual TMessage GetErrorMessage() = 0;
    virtual void SetFocus() = 0;
};

// The model side of one control of a dialog: it keeps the value while the
// dialog is closed, writes it in when the dialog opens and reads it back.
// While the dialog is open, setters write through and getters read first.
class TCtrlerCtrl : public TTView, public virtual ICtrlerCtrl {
public:
    // Built as the last child of parent, which lies in a dialog's tree.
    TCtrlerCtrl(TTView* parent, int controlId, CtrlerHandler handler, int validatesOnOK);

    // Binds to the open dialog's control with the id; again is harmless.
    virtual void Attach();
    virtual void Detach();
    int ValidatesOnOK() const { return validates_; }
    int IsDialogOpen() const;
    int ControlId() const { return id_; }

    void SetEnabled(int on) override;
    int IsEnabled() override { return enabled_; }
    int IsChanged() override { return changed_; }
    void ReadControl() override { }
    void WriteControl() override { ApplyEnabled(); }
    void ApplyEnabled() override { }
    int IsInputValid() override { return 1; }
    TMessage GetErrorMessage() override { return TMessage(""); }
    void SetFocus() override { }

protected:
    // The control while the dialog is open and the controller attached,
    // else null: then every write only stores.
    framework::DialogWindow* Control() const;
    // Enables or disables the control itself.
    void ApplyEnabledState();
    // Empties a combo or list box and adds items in their order.
    void WriteItemList(const std::vector<TStr>& items);

    int enabled_ = 1;
    int changed_ = 0;

private:
    DCtrler* dialog_ = nullptr;
    int id_;
    int validates_;
    framework::DialogWindow* window_ = nullptr;
};
