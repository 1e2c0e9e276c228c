/*
 * Checks the view slots that bind a TTView to a shared value: the slot kind chosen for each value
 * type, the value each slot caches, the order of callback and caching, and cleanup when the view
 * or the value ends first. Watcher records at each callback what its slot held, found through the
 * watched value for booleans or through the slot pointer for reals. BindValue's last argument
 * decides whether the callback runs at once: with 1 it ran at binding, with 0 it waited for the
 * first SetValue.
 */
#include "TSharedReal.h"
#include "TTView.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A view that records, at each call, what its slot had cached so far.
class Watcher : public TTView {
public:
    explicit Watcher(TShared* watched = nullptr) : TTView(nullptr, 0), watched_(watched) { }
    void Changed()
    {
        // -1 when no value is watched or the view's slot on it is not a boolean one.
        auto* bound = watched_ ? dynamic_cast<TBooleanViewSlot*>(watched_->FindSlot(this)) : nullptr;
        cachedAtCall.push_back(bound ? bound->value : -1);
        if (calls) {
            ++*calls;
        }
    }
    void RealChanged() { realsAtCall.push_back(static_cast<TRealViewSlot*>(slot)->value); }
    TViewSlot* slot = nullptr;
    std::vector<int> cachedAtCall;
    std::vector<float> realsAtCall;
    int* calls = nullptr;

private:
    TShared* watched_;
};

TEST(ViewSlots, TheCallbackRunsBeforeTheSlotCachesTheNewValue)
{
    TSharedBoolean flag("Flag", 1);
    auto* view = new Watcher(&flag);
    view->slot = view->BindValue(&flag, &Watcher::Changed, "Loop", 1);
    ASSERT_NE(dynamic_cast<TTView::TBooleanViewSlot*>(view->slot), nullptr);
    // Called at once while the cache was still at its start, then cached.
    EXPECT_EQ(view->cachedAtCall, std::vector<int> {0});
    EXPECT_EQ(static_cast<TTView::TBooleanViewSlot*>(view->slot)->value, 1);
    flag.SetValue(0, nullptr);
    // The callback saw the old 1 before 0 was cached.
    EXPECT_EQ(view->cachedAtCall, (std::vector<int> {0, 1}));
    EXPECT_EQ(static_cast<TTView::TBooleanViewSlot*>(view->slot)->value, 0);
    EXPECT_STREQ(flag.SlotName(view).Text(), "Loop");
    view->Destroy();
    // Destroy unbinds the view from the value.
    EXPECT_EQ(flag.SlotCount(), 0);
}

TEST(ViewSlots, TheSlotKindFollowsTheValueKind)
{
    TSharedReal rate(0.5f, 3.0f, "Rate");
    TSharedCnt count("Count", 7);
    TSharedStr text("Text", "abc");
    TShared plain("Plain");
    auto* view = new Watcher;
    view->slot = view->BindValue(&rate, &Watcher::RealChanged, "", 0);
    ASSERT_NE(dynamic_cast<TTView::TRealViewSlot*>(view->slot), nullptr);
    EXPECT_EQ(static_cast<TTView::TRealViewSlot*>(view->slot)->value, 3.40282347e+38f);  // unknown yet
    rate.SetValue(1.5f, nullptr);
    EXPECT_EQ(view->realsAtCall, std::vector<float> {3.40282347e+38f});
    EXPECT_EQ(static_cast<TTView::TRealViewSlot*>(view->slot)->value, 1.5f);

    auto* cnt = dynamic_cast<TTView::TCntViewSlot*>(view->BindValue(&count, &Watcher::Changed, "", 0));
    ASSERT_NE(cnt, nullptr);
    // Bound with 0, the count slot still holds its start value.
    EXPECT_EQ(cnt->value, static_cast<int>(0x80000000u));
    auto* str = dynamic_cast<TTView::TStrViewSlot*>(view->BindValue(&text, &Watcher::Changed, "", 1));
    ASSERT_NE(str, nullptr);
    // Bound with 1, the string slot holds the text at once.
    EXPECT_STREQ(str->value.Text(), "abc");
    TTView::TViewSlot* any = view->BindValue(&plain, &Watcher::Changed, "", 0);
    // A value of no known kind gets the base slot.
    EXPECT_EQ(typeid(*any), typeid(TTView::TViewSlot));
    view->Destroy();
    EXPECT_EQ(rate.SlotCount() + count.SlotCount() + text.SlotCount() + plain.SlotCount(), 0);
}

TEST(ViewSlots, AValueThatDiesFirstLeavesTheViewSafe)
{
    auto* view = new Watcher;
    {
        TSharedBoolean flag("Flag", 0);
        // flag ends here while the view is still bound to it.
        view->BindValue(&flag, &Watcher::Changed, "", 0);
    }
    // Destroy must not reach the destroyed flag.
    view->Destroy();
}

// An observer of the view that, told of the view's end, changes a value the
// view is bound to: the dying view must not be called.
class Observer : public TNotified {
public:
    int Told()
    {
        ++told;
        // Changes the value the dying view is bound to.
        flag->SetValue(1, nullptr);
        return 1;
    }
    TSharedBoolean* flag = nullptr;
    int told = 0;
};

TEST(ViewSlots, ObserversHearOfTheEndAndTheDyingViewIsNotCalledBack)
{
    TSharedBoolean flag("Flag", 0);
    Observer observer;
    observer.flag = &flag;
    auto* view = new Watcher;
    int calls = 0;
    view->calls = &calls;
    view->BindValue(&flag, &Watcher::Changed, "", 0);
    view->Connect(&observer, &Observer::Told);
    view->Destroy();
    EXPECT_EQ(observer.told, 1);
    // The view's Changed did not run, though the flag changed during its Destroy.
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(flag.SlotCount(), 0);
}

}  // namespace
