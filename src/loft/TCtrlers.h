#pragma once

#include "TCtrlerCtrl.h"
#include "src/base/TStr.h"

#include <vector>

// The six kinds of controller. Each factory makes a controller as the last
// child of parent and binds its id to handler there; it answers null when
// the allocation fails. The parent's tree owns the controller.

class ICtrlerButton : public virtual ICtrlerCtrl { };

class TCtrlerButton : public TCtrlerCtrl, public ICtrlerButton {
public:
    static ICtrlerButton* Create(TTView* parent, int id, CtrlerHandler handler);
    static ICtrlerButton* Cast(IBase* base) { return dynamic_cast<TCtrlerButton*>(base); }
    void ApplyEnabled() override { ApplyEnabledState(); }

private:
    using TCtrlerCtrl::TCtrlerCtrl;
};

class ICtrlerEdit : public virtual ICtrlerCtrl {
public:
    virtual TStr GetText() = 0;
    virtual void SetText(TStr text) = 0;
};

// Disabled, an edit field is read-only, not grey, and is not read on OK.
class TCtrlerEdit : public TCtrlerCtrl, public ICtrlerEdit {
public:
    // The longest text read from the control.
    static constexpr int kMaxText = 999;
    static ICtrlerEdit* Create(TTView* parent, int id, TStr initialText, CtrlerHandler handler);
    static ICtrlerEdit* Cast(IBase* base) { return dynamic_cast<TCtrlerEdit*>(base); }

    TStr GetText() override;
    void SetText(TStr text) override;
    void ApplyEnabled() override;
    void ReadControl() override;
    void WriteControl() override;
    void SetFocus() override;

private:
    TCtrlerEdit(TTView* parent, int id, TStr text, CtrlerHandler handler);
    void WriteValue();
    TStr text_;
};

class ICtrlerBoolean : public virtual ICtrlerCtrl {
public:
    virtual int GetValue() = 0;
    virtual void SetValue(int value) = 0;
};

// A check box or radio button; an indeterminate box reads 0.
class TCtrlerBoolean : public TCtrlerCtrl, public ICtrlerBoolean {
public:
    static ICtrlerBoolean* Create(TTView* parent, int id, int initialValue, CtrlerHandler handler);
    static ICtrlerBoolean* Cast(IBase* base) { return dynamic_cast<TCtrlerBoolean*>(base); }

    int GetValue() override;
    void SetValue(int value) override;
    void ApplyEnabled() override { ApplyEnabledState(); }
    void ReadControl() override;
    void WriteControl() override;

private:
    TCtrlerBoolean(TTView* parent, int id, int value, CtrlerHandler handler);
    void WriteValue();
    int value_;
};

class ICtrlerMenu : public virtual ICtrlerCtrl {
public:
    virtual void Clear() = 0;
    virtual void Add(TStr item) = 0;
    // -1: no selection, also shown so while the dialog is open.
    virtual void SetSelection(int index) = 0;
    virtual int GetSelection() = 0;
};

// A drop-down list (combo box).
class TCtrlerMenu : public TCtrlerCtrl, public ICtrlerMenu {
public:
    static ICtrlerMenu* Create(TTView* parent, int id, CtrlerHandler handler);
    static ICtrlerMenu* Cast(IBase* base) { return dynamic_cast<TCtrlerMenu*>(base); }

    void Clear() override;
    void Add(TStr item) override;
    void SetSelection(int index) override;
    int GetSelection() override;
    void ApplyEnabled() override { ApplyEnabledState(); }
    void ReadControl() override;
    void WriteControl() override;
    void SetFocus() override;

private:
    using TCtrlerCtrl::TCtrlerCtrl;
    void WriteItems();
    void WriteSelection();
    std::vector<TStr> items_;
    int selection_ = -1;
};

class ICtrlerList : public virtual ICtrlerCtrl {
public:
    virtual void Clear() = 0;
    virtual void Add(TStr item) = 0;
    virtual void Delete(int index) = 0;
    virtual int Count() = 0;
    virtual TStr GetText(int index) = 0;
    virtual long IsSelected(int index) = 0;
    // -1 selects nothing.
    virtual void SetSelected(int index) = 0;
};

// A list box. Indexes outside 0 to Count - 1 are harmless: GetText answers
// "", IsSelected 0, Delete and SetSelected do nothing.
class TCtrlerList : public TCtrlerCtrl, public ICtrlerList {
public:
    static ICtrlerList* Create(TTView* parent, int id, CtrlerHandler handler);
    static ICtrlerList* Cast(IBase* base) { return dynamic_cast<TCtrlerList*>(base); }

    void Clear() override;
    void Add(TStr item) override;
    void Delete(int index) override;
    int Count() override;
    TStr GetText(int index) override;
    long IsSelected(int index) override;
    void SetSelected(int index) override;
    void ApplyEnabled() override { ApplyEnabledState(); }
    // Rebuilds the selection flags; never marks the list changed.
    void ReadControl() override;
    void WriteControl() override;

private:
    using TCtrlerCtrl::TCtrlerCtrl;
    bool Inside(int index) const { return index >= 0 && index < static_cast<int>(items_.size()); }
    void WriteValue();
    std::vector<TStr> items_;
    std::vector<long> selected_;
};

class ICtrlerSlider : public virtual ICtrlerCtrl {
public:
    // ticks is the count of tick marks, or kEndTicks for marks at both ends
    // only. A step below 1 counts as 1, a maximum below the minimum as the
    // minimum.
    virtual void SetRange(int minimum, int maximum, int step, int ticks) = 0;
    virtual int GetValue() = 0;
    virtual void SetValue(int value) = 0;
};

// A trackbar over minimum to maximum in steps: its positions are 0 to
// (maximum - minimum) / step; values between steps go down to the step.
class TCtrlerSlider : public TCtrlerCtrl, public ICtrlerSlider {
public:
    static constexpr int kEndTicks = static_cast<int>(0x80000000u);
    static ICtrlerSlider* Create(TTView* parent, int id, CtrlerHandler handler);
    static ICtrlerSlider* Cast(IBase* base) { return dynamic_cast<TCtrlerSlider*>(base); }

    void SetRange(int minimum, int maximum, int step, int ticks) override;
    int GetValue() override;
    void SetValue(int value) override;
    void ApplyEnabled() override { ApplyEnabledState(); }
    void ReadControl() override;
    void WriteControl() override;

    int Positions() const { return static_cast<int>((static_cast<long long>(maximum_) - minimum_) / step_); }
    int TickFrequency() const { return ticks_ == kEndTicks ? Positions() : ticks_ - 1; }

private:
    using TCtrlerCtrl::TCtrlerCtrl;
    void WriteRange();
    void WritePosition();
    int minimum_ = 0, maximum_ = 0, step_ = 1, ticks_ = kEndTicks, value_ = 0;
};
