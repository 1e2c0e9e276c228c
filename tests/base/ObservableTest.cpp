/*
 * Tests the change-notification model. A shared value keeps a list of slots, and each slot ties a
 * TNotified receiver's member function to that value. The fixture provides one volume with range 0
 * to 1 and three listeners writing to one log, and the order in which receivers connect sets the
 * order in which they are called. The cases cover skipping the changer, a call made at connect
 * time, duplicate slots, range checks and their messages, and receivers or values that go away
 * during a notification.
 */
#include "ErrorScheme.h"
#include "TSharedReal.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A receiver that writes its name into a shared log on every call; a test
// may give it something to do inside the call.
class Listener : public TNotified {
public:
    Listener(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) { }

    // It returns 7 so a test can see NotifySlot pass the receiver's result through.
    int Changed()
    {
        log_.push_back(name_);
        if (during)
            during();
        return 7;
    }

    // It is empty by default; a test sets it to run code inside a notification.
    std::function<void()> during;

private:
    std::string name_;
    // The log is held by reference. The fixture declares log before the listeners, so it outlives
    // them.
    std::vector<std::string>& log_;
};

class Observable : public ::testing::Test {
protected:
    ~Observable() noexcept override { }

    std::vector<std::string> log;
    // The listeners are declared after volume, so they are destroyed before it.
    TSharedReal volume {0.0f, 1.0f, "Volume"};
    Listener a {"a", log};
    Listener b {"b", log};
    Listener c {"c", log};
};

TEST_F(Observable, SetValueNotifiesEveryoneButTheChangerInConnectOrderEvenWithoutChange)
{
    a.Connect(&volume, &Listener::Changed, "", 0);
    b.Connect(&volume, &Listener::Changed, "", 0);
    c.Connect(&volume, &Listener::Changed, "", 0);
    // The second argument names the changer, which is left out of the walk. With nullptr, every
    // receiver is called.
    volume.SetValue(0.5f, &b);
    EXPECT_EQ(log, (std::vector<std::string> {"a", "c"}));
    log.clear();
    // Setting the same 0.5 again still notifies every receiver.
    volume.SetValue(0.5f, nullptr);
    volume.SetValue(5.0f, nullptr);
    EXPECT_EQ(log, (std::vector<std::string> {"a", "b", "c", "a", "b", "c"}));
    // No range is enforced by the value itself.
    EXPECT_EQ(volume.GetValue(), 5.0f);
}

TEST_F(Observable, ConnectNowCallsOnceAndAnswersTheResult)
{
    // The final 1 calls the receiver once at connect time. The returned slot can later be notified
    // alone, and outside a notification CurrentSlot is null.
    TNotified::TSlot* slot = a.Connect(&volume, &Listener::Changed, "Level", 1);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(log, (std::vector<std::string> {"a"}));
    EXPECT_EQ(volume.NotifySlot(slot), 7);
    EXPECT_EQ(volume.CurrentSlot(), nullptr);
}

TEST_F(Observable, TwiceConnectedIsCalledTwiceAndDisconnectRemovesTheFirstOnly)
{
    a.Connect(&volume, &Listener::Changed, "first", 0);
    // The same receiver connected twice gets two slots. Each Disconnect removes the earliest
    // remaining one, and a Disconnect with no slot left does nothing.
    a.Connect(&volume, &Listener::Changed, "second", 0);
    volume.SetValue(1.0f, nullptr);
    EXPECT_EQ(log.size(), 2u);
    a.Disconnect(&volume);
    EXPECT_EQ(volume.SlotCount(), 1);
    EXPECT_EQ(volume.SlotName(&a).Text(), std::string("second"));
    a.Disconnect(&volume);
    a.Disconnect(&volume);
    EXPECT_EQ(volume.SlotCount(), 0);
}

TEST_F(Observable, RangeTestAndMessageUseTheSlotNameOrTheValuesName)
{
    a.Connect(&volume, &Listener::Changed, "", 0);
    b.Connect(&volume, &Listener::Changed, "Loudness", 0);
    // Both ends of the range count as in range.
    EXPECT_EQ(volume.InRange(1.0f), 1);
    EXPECT_EQ(volume.InRange(0.0f), 1);
    EXPECT_EQ(volume.InRange(1.01f), 0);
    EXPECT_EQ(volume.InRange(-0.01f), 0);
    // The message uses the receiver's slot name when it is not empty. Otherwise, or with no
    // receiver, it uses the value's own name.
    EXPECT_STREQ(volume.RangeMessage(&a).Compose().Text(), "The value of 'Volume' must be between 0 and 1.");
    EXPECT_STREQ(volume.RangeMessage(&b).Compose().Text(), "The value of 'Loudness' must be between 0 and 1.");
    EXPECT_STREQ(volume.RangeMessage(nullptr).Compose().Text(), "The value of 'Volume' must be between 0 and 1.");
    try {
        // RaiseError throws an int and keeps the message pending, where it can be read through
        // PendingMessage.
        RaiseError(volume.RangeMessage(&a));
    } catch (int) {
        EXPECT_STREQ(PendingMessage->Compose().Text(), "The value of 'Volume' must be between 0 and 1.");
    }
}

// Disconnecting from inside a notification, or dying in it, never breaks the
// walk: the slot is skipped from then on and its neighbours still hear.
TEST_F(Observable, ReceiversLeavingInsideANotificationAreSafe)
{
    auto doomed = std::make_unique<Listener>("doomed", log);
    a.Connect(&volume, &Listener::Changed, "", 0);
    b.Connect(&volume, &Listener::Changed, "", 0);
    doomed->Connect(&volume, &Listener::Changed, "", 0);
    c.Connect(&volume, &Listener::Changed, "", 0);
    // a is called first. During its call it removes b and destroys doomed, both of which come
    // later in the walk, and c is still notified.
    a.during = [&] {
        b.Disconnect(&volume);
        doomed.reset();
    };
    volume.SetValue(1.0f, nullptr);
    EXPECT_EQ(log, (std::vector<std::string> {"a", "c"}));
    // Only the slots of a and c remain.
    EXPECT_EQ(volume.SlotCount(), 2);
    log.clear();
    a.during = nullptr;
    volume.SetValue(1.0f, nullptr);
    EXPECT_EQ(log, (std::vector<std::string> {"a", "c"}));
}

TEST_F(Observable, AValueThatDiesFirstLetsItsReceiversGo)
{
    auto rate = std::make_unique<TSharedReal>(0.0f, 3.0f, "Rate");
    a.Connect(rate.get(), &Listener::Changed, "", 0);
    a.Connect(&volume, &Listener::Changed, "", 0);
    // Destroying rate first drops a's slot on it, while a keeps its slot on volume.
    rate.reset();
    // a still works with the value that lives, and its own end touches
    // nothing that is gone (ASan watches).
    volume.SetValue(0.25f, nullptr);
    EXPECT_EQ(log, (std::vector<std::string> {"a"}));
    {
        Listener brief("brief", log);
        brief.Connect(&volume, &Listener::Changed, "", 0);
    }
    EXPECT_EQ(volume.SlotCount(), 1);
}

TEST(ObservableValues, TheOtherKindsHoldWhatTheyAreGiven)
{
    TSharedCnt count("Count", 3);
    TSharedBoolean flag("Flag");
    TSharedStr text("Text", "abc");
    EXPECT_EQ(count.GetValue(), 3);
    // Given no value, TSharedBoolean starts at 0 and TReadReal starts at 0.0f.
    EXPECT_EQ(flag.GetValue(), 0);
    EXPECT_STREQ(text.GetValue().Text(), "abc");
    TReadReal plain("Plain");
    EXPECT_EQ(plain.GetValue(), 0.0f);
}

}  // namespace
