#pragma once

#include "platform/framework/DialogBackend.h"
#include "src/loft/TTView.h"

#include <memory>

class DDlg;

// The window side of a dialog: it turns the control notifications of fixed
// id blocks into commands of its owner, inside the update bracket.
class DCtrler : public TTView {
public:
    explicit DCtrler(TTView* owner) : TTView(nullptr, 0), owner(owner) { }

    TTView* owner;
    int accepted = 0;  // 1 when the dialog ended with OK
    int open = 0;  // 1 while the window is open

    virtual void SetTitle(TStr title) = 0;
    virtual DDlg* GetDialog() = 0;

    // A control of the block at base, index ids in.
    void OnControlCommand(int base, int index);
    void OnSliderScroll(int code, int index);
};

// A dialog window made from its template. Buttons (3580 to 3609), check
// boxes (3660 to 3689) and radio buttons (3700 to 3729) report clicks; combo
// boxes (3740 to 3771) and lists (3780 to 3789) report the user's selection
// changes; every trackbar notification of sliders 3820 to 3829 reports;
// edit fields report nothing. The dialog's owner is the main window.
class DDlg : public DCtrler, private framework::DialogEvents {
public:
    DDlg(TTView* owner, int templateId);
    ~DDlg() noexcept(false) override;

    // 1 for OK, 2 for Cancel, -1 when the window could not be made.
    int DoModal();
    // Opens the window modeless, without an owner.
    void Create();
    bool HasWindow() const { return window_ != nullptr; }
    framework::DialogWindow* Window() const { return window_.get(); }
    int TemplateId() const { return templateId_; }

    void SetTitle(TStr title) override;
    DDlg* GetDialog() override { return this; }

    // OK: reads every enabled controller, validates, then ends with 1.
    virtual void OnOK();
    void OnCancel() override;

private:
    bool MakeWindow(bool owned);
    void Attach();
    void Detach();
    void OnInitDialog() override;
    void OnCommand(int id, int code) override;
    void OnSlider(int id, int code) override;
    void OnOk() override { OnOK(); }

    int templateId_;
    std::unique_ptr<framework::DialogWindow> window_;
    TStr title_;
    bool titleSet_ = false;
};
