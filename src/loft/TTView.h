#pragma once

#include "IPainter.h"
#include "src/base/IBase.h"
#include "src/base/TList.h"
#include "src/base/TRect.h"
#include "src/base/TShared.h"
#include "src/base/TStr.h"

#include <functional>
#include <type_traits>

class TTView;

// A node of the framework's view tree and a target of command routing.
//
// A view owns its children (the first child is the top-most) and its command
// bindings. Commands are found in a view's own bindings first, newest first,
// then in its children from the last to the first, depth first:
//
//     view->AddCmd(1155, &THost::TogglePlay, &THost::CanPlay);
//     view->DoCommand(1155);
//
// A view is also an observable value: its observers (Connect) hear of its
// destruction. BindValue ties a shared value to an operation of the view:
//
//     auto* slot = view->BindValue(&rate, &THost::UpdateRateChecks, "Rate", 1);
//
// Views are made with new by their owners and destroyed with Destroy; a
// view's destruction destroys its subtree, stops its software timer and
// cuts its bindings to shared values before anything else can call them.
class IView : public virtual IBase {
public:
    virtual void AttachToParent(IView* parent, int atFront) = 0;
    virtual void DetachFromParent() = 0;
    virtual TPoint GetPosition() = 0;
    virtual TRect GetBounds() = 0;
    virtual void MoveTo(TPoint p) = 0;
    virtual void SetRect(TRect r) = 0;
    virtual void MarkToRaise() = 0;
    virtual void ClearRaiseMarks() = 0;
    virtual void RaiseMarked() = 0;
    virtual void InvalidateAll() = 0;
    virtual void Invalidate(TRect r) = 0;
    virtual void StartTimer(int periodMs) = 0;
    virtual void StopTimer() = 0;
    virtual void StartIdle() = 0;
    virtual void RequestRoot(int arg) = 0;
};

class TTView : public TShared, public IView {
public:
    // A binding of a shared value to an operation of the view. When the value
    // changes, the operation runs (or, with an area, the area is invalidated
    // instead), and then the slot caches the value's new content: while the
    // operation runs, the cache still holds the previous one.
    class TViewSlot : public TNotified::TSlot {
    public:
        TViewSlot(TStr name, TTView* view, std::function<void(TTView&)> callback);
        int Invoke(TShared* source) override;
        TRect area = UndefinedRect;

    protected:
        virtual void Refresh(TShared*) { }

    private:
        TTView* view_;
        std::function<void(TTView&)> callback_;
    };
    class TBooleanViewSlot : public TViewSlot {
    public:
        using TViewSlot::TViewSlot;
        int value = 0;

    protected:
        void Refresh(TShared* source) override;
    };
    class TStrViewSlot : public TViewSlot {
    public:
        using TViewSlot::TViewSlot;
        TStr value;

    protected:
        void Refresh(TShared* source) override;
    };
    class TCntViewSlot : public TViewSlot {
    public:
        using TViewSlot::TViewSlot;
        int value = static_cast<int>(0x80000000u);  // not known yet

    protected:
        void Refresh(TShared* source) override;
    };
    class TRealViewSlot : public TViewSlot {
    public:
        using TViewSlot::TViewSlot;
        float value = 3.40282347e+38f;  // the largest float: not known yet

    protected:
        void Refresh(TShared* source) override;
    };

    // A command binding: operations of the view in whose list it lies.
    class TCmd : public TLink {
    public:
        int id = 0;
        std::function<void(TTView&)> handler;
        std::function<int(TTView&)> enabled;
        std::function<int(TTView&)> checked;
    };

    TTView(IView* parent, int atFront);
    ~TTView() noexcept(false) override;

    void AttachToParent(IView* parent, int atFront) override;
    void DetachFromParent() override;
    TPoint GetPosition() override { return rect_.TopLeft(); }
    TRect GetBounds() override;
    void MoveTo(TPoint p) override;
    void SetRect(TRect r) override;
    void MarkToRaise() override { raiseMark_ = 1; }
    void ClearRaiseMarks() override;
    void RaiseMarked() override;
    void InvalidateAll() override;
    void Invalidate(TRect r) override;
    // A second StartTimer while the timer runs changes nothing: one view has
    // one timer.
    void StartTimer(int periodMs) override;
    void StopTimer() override;
    void StartIdle() override;
    void RequestRoot(int arg) override;

    virtual void RequestRootAt(int arg);
    virtual int GetHintText(TStr* out, int);
    // p in the parent's coordinates; on a hit it is left in the hit view's.
    virtual TTView* HitTest(TPoint* p);
    virtual int ContainsPoint(TPoint) { return 1; }
    virtual TPoint GetOrigin();
    virtual void DoCommand(int id);
    virtual void BeforeCommand(int) { }
    // Found: the query's answer (1, or 0 for checked, when the binding has
    // none) and 1. Not found: 0 and 0.
    virtual int IsCommandEnabled(int id, int* enabled);
    virtual int IsCommandChecked(int id, int* checked);
    virtual int HandleCommand(int, int, int*) { return 0; }
    virtual TTView* FirstChild();
    virtual TRect GetDefaultRect() { return UndefinedRect; }
    // The timer's and the idle callback's work; 0 ends them.
    virtual int TimerTick() { return 0; }
    virtual int IdleTick() { return 0; }
    virtual void Paint(IPainter& painter, TRect clip);
    virtual void OnRootRequest(TTView*, int) { }
    virtual void OnRootRequestAt(TTView*, TPoint, int) { }

    int IsVisible() const { return visible_; }
    int IsTimerRunning() const { return timerRunning_; }
    TTView* Parent() const { return parent_; }
    const TList& Children() const { return children_; }
    // The root; adds every ancestor's position to sum when it is given.
    TTView* FindRoot(TPoint* sum);
    // Both outputs null when nothing binds the id.
    void FindCommand(int id, TTView** owner, TCmd** command);
    // The newest binding of an id hides the older ones.
    template <class V>
    void AddCmd(int id, void (V::*handler)(), std::type_identity_t<int (V::*)()> enabled = nullptr,
        std::type_identity_t<int (V::*)()> checked = nullptr)
    {
        auto* cmd = new TCmd;
        cmd->id = id;
        cmd->handler = [handler](TTView& v) { (static_cast<V&>(v).*handler)(); };
        if (enabled) {
            cmd->enabled = [enabled](TTView& v) { return (static_cast<V&>(v).*enabled)(); };
        }
        if (checked) {
            cmd->checked = [checked](TTView& v) { return (static_cast<V&>(v).*checked)(); };
        }
        commands_.PushFront(cmd);
    }
    // A binding to any operation, without enabled and checked queries.
    void AddCommand(int id, std::function<void(TTView&)> handler);
    // Makes receiver an observer of this view, without a call now.
    template <class R> void Connect(R* receiver, int (R::*member)()) { receiver->Connect(this, member, "", 0); }
    // The slot kind follows the value's kind; the value owns the slot.
    template <class V> TViewSlot* BindValue(TShared* value, void (V::*callback)(), TStr name, int notifyNow)
    {
        return Bind(
            value, [callback](TTView& v) { (static_cast<V&>(v).*callback)(); }, std::move(name), notifyNow);
    }

    // Pre-order: this view, then each child's subtree from the first; stops
    // at the first visit that answers 0 and answers 0, else 1.
    int ForEachView(const std::function<int(TTView*)>& visit);

    static int TimerThunk(void* view);
    static int IdleThunk(void* view);

private:
    TViewSlot* Bind(TShared* value, std::function<void(TTView&)> callback, TStr name, int notifyNow);
    // Runs a tick; the registration ends (running cleared) when it answers 0.
    static int Tick(void* value, int (TTView::*tick)(), int TTView::*running);
    template <class Query> int AskCommand(int id, int* answer, int fallback, Query query);

    TTView* parent_ = nullptr;
    TList children_;
    TList commands_;
    int raiseMark_ = 0;
    int visible_ = 1;
    TRect rect_;
    int timerRunning_ = 0;
    int idleRunning_ = 0;
    bool dying_ = false;
};
