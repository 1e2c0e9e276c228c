/*
 * Keeps a tree of views, each with a rectangle in its parent's coordinates and an ordered child
 * list whose first child is in front: it is hit-tested first and painted last. Repaint requests
 * climb to the root in root coordinates. Commands are searched in a view's own list, then in its
 * subtree. Timer and idle ticks arrive through static thunks that clear a running flag when a tick
 * answers 0.
 */
#include "TTView.h"

#include "IApp.h"
#include "src/base/DestructorBracket.h"
#include "src/base/OutOfMemory.h"
#include "src/base/TSharedReal.h"

#include <new>

TTView::TTView(IView* parent, int atFront) : TShared("")
{
    AttachToParent(parent, atFront);
}

TTView::~TTView() noexcept(false)
{
    DestructorBracket([this] {
        // The timer list would otherwise call a dead view at its next tick,
        // and a value that changes while the subtree goes would call into a
        // view half taken apart; the value slots go with the receiver part.
        dying_ = true;
        StopTimer();
        if (idleRunning_ && GetApp()) {
            GetApp()->RemoveIdle(IdleThunk, this);
        }
        // Each child's Destroy must take it out of children_, or this loop never ends.
        while (auto* child = static_cast<TTView*>(children_.First())) {
            child->Destroy();
        }
        DetachFromParent();
        commands_.DeleteAll();
        NotifyAll(nullptr);
    });
}

TTView::TViewSlot::TViewSlot(TStr name, TTView* view, std::function<void(TTView&)> callback)
    : TNotified::TSlot(std::move(name), view, nullptr), view_(view), callback_(std::move(callback))
{
}

int TTView::TViewSlot::Invoke(TShared* source)
{
    // Nothing runs, and the answer is 0, once the slot has no receiver or the view is being
    // destroyed.
    if (!Receiver() || view_->dying_) {
        return 0;
    }
    // A slot whose area is still UndefinedRect runs its callback, while one with an area only
    // repaints that area of the view; either way it then caches the source's value.
    if (area == UndefinedRect) {
        callback_(*view_);
    } else {
        view_->Invalidate(area);
    }
    Refresh(source);
    return 1;
}

void TTView::TBooleanViewSlot::Refresh(TShared* source)
{
    // A source of another type leaves the cached value as it was.
    if (auto* shared = dynamic_cast<TSharedBoolean*>(source)) {
        value = shared->GetValue();
    }
}

void TTView::TStrViewSlot::Refresh(TShared* source)
{
    if (auto* shared = dynamic_cast<TSharedStr*>(source)) {
        value = shared->GetValue();
    }
}

void TTView::TCntViewSlot::Refresh(TShared* source)
{
    if (auto* shared = dynamic_cast<TSharedCnt*>(source)) {
        value = shared->GetValue();
    }
}

void TTView::TRealViewSlot::Refresh(TShared* source)
{
    if (auto* shared = dynamic_cast<TReadReal*>(source)) {
        value = shared->GetValue();
    }
}

TTView::TViewSlot* TTView::Bind(TShared* value, std::function<void(TTView&)> callback, TStr name, int notifyNow)
{
    TViewSlot* slot = nullptr;
    // The slot's type follows the value's dynamic type, so its Refresh can copy the value; any
    // other type gets a plain slot that caches nothing.
    if (dynamic_cast<TSharedBoolean*>(value)) {
        slot = new (std::nothrow) TBooleanViewSlot(std::move(name), this, std::move(callback));
    } else if (dynamic_cast<TSharedStr*>(value)) {
        slot = new (std::nothrow) TStrViewSlot(std::move(name), this, std::move(callback));
    } else if (dynamic_cast<TSharedCnt*>(value)) {
        slot = new (std::nothrow) TCntViewSlot(std::move(name), this, std::move(callback));
    } else if (dynamic_cast<TSharedReal*>(value)) {
        slot = new (std::nothrow) TRealViewSlot(std::move(name), this, std::move(callback));
    } else {
        slot = new (std::nothrow) TViewSlot(std::move(name), this, std::move(callback));
    }
    if (!slot) {
        ReportOutOfMemory();
        // On allocation failure nothing is added to value, and the caller gets null.
        return nullptr;
    }
    value->AddSlot(slot, notifyNow);
    return slot;
}

void TTView::AttachToParent(IView* parent, int atFront)
{
    // A view already in a tree, or a parent that is not a TTView, is left as it is.
    if (parent_) {
        return;
    }
    parent_ = dynamic_cast<TTView*>(parent);
    if (!parent_) {
        return;
    }
    if (atFront) {
        parent_->children_.PushFront(this);
    } else {
        parent_->children_.PushBack(this);
    }
}

void TTView::DetachFromParent()
{
    if (!parent_) {
        return;
    }
    TPoint sum;
    // The area is computed in root coordinates before unlinking, because afterwards FindRoot would
    // stop at this view.
    TTView* root = FindRoot(&sum);
    TRect area = rect_;
    area.Offset(sum);
    parent_->children_.Remove(this);
    parent_ = nullptr;
    root->Invalidate(area);
}

TRect TTView::GetBounds()
{
    // A view with an empty rectangle acts as a group: its bounds are the union of its children's,
    // whatever its own visibility.
    if (rect_.IsEmpty()) {
        TRect bounds;
        for (auto* link = children_.First(); link; link = link->Next()) {
            bounds.Unite(static_cast<TTView*>(link)->GetBounds());
        }
        return bounds;
    }
    return visible_ ? rect_ : TRect();
}

void TTView::MoveTo(TPoint p)
{
    TRect old = rect_;
    rect_.MoveTo(p);
    // The repaint covers the old and new places together in the parent's coordinates, and is
    // skipped for a hidden or unparented view.
    if (visible_ && parent_) {
        parent_->Invalidate(old.Union(rect_));
    }
}

void TTView::SetRect(TRect r)
{
    TRect old = rect_;
    rect_ = r;
    if (visible_ && parent_) {
        parent_->Invalidate(old.Union(r));
    }
}

void TTView::ClearRaiseMarks()
{
    for (auto* link = children_.First(); link; link = link->Next()) {
        static_cast<TTView*>(link)->raiseMark_ = 0;
    }
}

void TTView::RaiseMarked()
{
    // From the last to the first, each marked child goes to the front: the
    // marked ones end up first in their old order.
    TLink* link = children_.Last();
    while (link) {
        TLink* before = link->Prev();
        auto* child = static_cast<TTView*>(link);
        if (child->raiseMark_) {
            children_.Remove(child);
            children_.PushFront(child);
            child->raiseMark_ = 0;
            child->InvalidateAll();
        }
        link = before;
    }
}

void TTView::InvalidateAll()
{
    Invalidate(TRect(0, 0, rect_.Width(), rect_.Height()));
}

void TTView::Invalidate(TRect r)
{
    if (!visible_) {
        return;
    }
    TPoint sum;
    TTView* root = FindRoot(&sum);
    if (root == this) {
        return;
    }
    // The rectangle is turned into root coordinates. A view at (5, 5) under a parent at (10, 0),
    // whose root sits at (0, 0), sends (0, 0, 2, 2) on as (15, 5, 17, 7).
    r.Offset(rect_.TopLeft());
    r.Offset(sum);
    root->Invalidate(r);
}

void TTView::StartTimer(int periodMs)
{
    // A view holds at most one timer registration; without an application nothing starts.
    if (timerRunning_ || !GetApp()) {
        return;
    }
    GetApp()->AddTimer(periodMs, TimerThunk, this);
    timerRunning_ = 1;
}

void TTView::StopTimer()
{
    if (!timerRunning_) {
        return;
    }
    if (GetApp()) {
        GetApp()->RemoveTimer(TimerThunk, this);
    }
    timerRunning_ = 0;
}

void TTView::StartIdle()
{
    if (!GetApp()) {
        return;
    }
    GetApp()->AddIdle(IdleThunk, this);
    idleRunning_ = 1;
}

void TTView::RequestRoot(int arg)
{
    FindRoot(nullptr)->OnRootRequest(this, arg);
}

void TTView::RequestRootAt(int arg)
{
    TPoint sum;
    FindRoot(&sum)->OnRootRequestAt(this, sum, arg);
}

int TTView::GetHintText(TStr*, int)
{
    return 0;
}

TTView* TTView::HitTest(TPoint* p)
{
    // p is moved into this view's coordinates before the children are tried, front first; on a
    // child hit p stays in that child's coordinates.
    TPoint shift(-rect_.Left(), -rect_.Top());
    p->Offset(shift);
    for (auto* link = children_.First(); link; link = link->Next()) {
        if (TTView* hit = static_cast<TTView*>(link)->HitTest(p)) {
            return hit;
        }
    }
    // A view with an empty rectangle answers itself whenever no child was hit, without checking
    // the point.
    if (rect_.IsEmpty()) {
        return this;
    }
    // On a miss p is put back into the parent's coordinates, ready for the next sibling.
    TPoint inParent(p->X() + rect_.Left(), p->Y() + rect_.Top());
    if (visible_ && rect_.Contains(inParent) && ContainsPoint(*p)) {
        return this;
    }
    *p = inParent;
    return nullptr;
}

TPoint TTView::GetOrigin()
{
    // Each level subtracts its own top-left: a view at (5, 5) inside one at (10, 0) under a root
    // at (0, 0) has origin (-15, -5).
    TPoint origin = parent_ ? parent_->GetOrigin() : TPoint();
    origin.Offset(TPoint(-rect_.Left(), -rect_.Top()));
    return origin;
}

void TTView::FindCommand(int id, TTView** owner, TCmd** command)
{
    *owner = nullptr;
    *command = nullptr;
    // The view's own list comes first, and since AddCommand pushes to the front, a later binding
    // of an id hides an earlier one. Children are then searched depth first from the last. owner
    // is the view whose list held the command.
    for (auto* link = commands_.First(); link; link = link->Next()) {
        auto* cmd = static_cast<TCmd*>(link);
        if (cmd->id == id) {
            *owner = this;
            *command = cmd;
            return;
        }
    }
    for (auto* link = children_.Last(); link; link = link->Prev()) {
        static_cast<TTView*>(link)->FindCommand(id, owner, command);
        if (*command) {
            return;
        }
    }
}

void TTView::AddCommand(int id, std::function<void(TTView&)> handler)
{
    auto* cmd = new TCmd;
    cmd->id = id;
    cmd->handler = std::move(handler);
    commands_.PushFront(cmd);
}

void TTView::DoCommand(int id)
{
    BeforeCommand(id);
    TTView* owner;
    TCmd* command;
    FindCommand(id, &owner, &command);
    if (command) {
        // The handler is given the owner, the view that bound the id, which need not be the view
        // DoCommand was called on.
        command->handler(*owner);
    }
}

template <class Query> int TTView::AskCommand(int id, int* answer, int fallback, Query query)
{
    TTView* owner;
    TCmd* command;
    FindCommand(id, &owner, &command);
    // Without a command, both the return and the answer are 0. A command lacking the query
    // function answers the fallback: 1 for enabled, 0 for checked.
    if (!command) {
        *answer = 0;
        return 0;
    }
    const auto& ask = command->*query;
    *answer = ask ? ask(*owner) : fallback;
    return 1;
}

int TTView::IsCommandEnabled(int id, int* enabled)
{
    return AskCommand(id, enabled, 1, &TCmd::enabled);
}

int TTView::IsCommandChecked(int id, int* checked)
{
    return AskCommand(id, checked, 0, &TCmd::checked);
}

TTView* TTView::FirstChild()
{
    return static_cast<TTView*>(children_.First());
}

TTView* TTView::FindRoot(TPoint* sum)
{
    TTView* view = this;
    // sum, when given, gets each ancestor's position added, the root's included, but not this
    // view's own.
    while (view->parent_) {
        view = view->parent_;
        if (sum) {
            sum->Offset(view->GetPosition());
        }
    }
    return view;
}

void TTView::Paint(IPainter& painter, TRect clip)
{
    // Children are painted from last to first, so the first is drawn over the others. Each gets a
    // painter origin moved to its bounds' top-left, restored afterwards, and is skipped when it
    // misses clip.
    for (auto* link = children_.Last(); link; link = link->Prev()) {
        auto* child = static_cast<TTView*>(link);
        if (!child->visible_) {
            continue;
        }
        TRect bounds = child->GetBounds();
        TPoint origin = painter.GetOrigin();
        TRect onDevice = bounds;
        onDevice.Offset(origin);
        if (onDevice.Intersects(clip)) {
            TPoint shifted = origin;
            shifted.Offset(bounds.TopLeft());
            painter.SetOrigin(shifted);
            child->Paint(painter, clip);
            painter.SetOrigin(origin);
        }
    }
}

int TTView::ForEachView(const std::function<int(TTView*)>& visit)
{
    // A view is visited before its children, front first; the first visit that answers 0 ends the
    // whole walk with 0.
    if (!visit(this)) {
        return 0;
    }
    for (auto* link = children_.First(); link; link = link->Next()) {
        if (!static_cast<TTView*>(link)->ForEachView(visit)) {
            return 0;
        }
    }
    return 1;
}

int TTView::Tick(void* value, int (TTView::*tick)(), int TTView::*running)
{
    auto* view = static_cast<TTView*>(value);
    if ((view->*tick)()) {
        return 1;
    }
    // A tick that answers 0 clears its running flag, so the view stops counting that callback as
    // registered.
    view->*running = 0;
    return 0;
}

int TTView::TimerThunk(void* value)
{
    return Tick(value, &TTView::TimerTick, &TTView::timerRunning_);
}

int TTView::IdleThunk(void* value)
{
    return Tick(value, &TTView::IdleTick, &TTView::idleRunning_);
}
