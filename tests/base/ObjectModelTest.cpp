/*
 * Defines a small interface and implementation on the IBase and TBase object model. The tests
 * check that Assign and Equals skip an object compared with or assigned to itself, that a factory
 * creates objects and FromBaseCast narrows them, and that EPtr owns what it holds. TValue counts
 * its copies, comparisons and destructions so the tests can see when the base methods reach the
 * virtual hooks.
 */
#include "EPtr.h"
#include "Factory.h"
#include "IBase.h"

#include <gtest/gtest.h>

namespace {

class IValue : public virtual IBase {
public:
    virtual int Value() const = 0;
    static IBase* New(int value);
    static IValue* FromBase(IBase* base) { return FromBaseCast<IValue>(base); }
};

class TValue : public TBase, public virtual IValue {
public:
    TValue(int value, int* destroyed) : value_(value), destroyed_(destroyed) { }
    // When given a counter, each destruction adds one to the caller's int.
    ~TValue() noexcept(false) override
    {
        if (destroyed_)
            ++*destroyed_;
    }
    int Value() const override { return value_; }
    void CopyFrom(const IBase& other) override
    {
        ++copies;
        // The reference form of dynamic_cast throws std::bad_cast if other is not a TValue.
        value_ = dynamic_cast<const TValue&>(other).value_;
    }
    int IsEqual(const IBase& other) const override
    {
        ++comparisons;
        const auto* v = dynamic_cast<const TValue*>(&other);
        return v && v->value_ == value_;
    }
    int copies = 0;
    // It is mutable because IsEqual, which updates it, is const.
    mutable int comparisons = 0;

private:
    int value_;
    int* destroyed_;
};

IBase* IValue::New(int value)
{
    return NewObject<TValue>(value, nullptr);
}

TEST(ObjectModel, AssignAndEqualsSkipThemselves)
{
    TValue a(1, nullptr), b(2, nullptr);
    a.Assign(a);
    EXPECT_EQ(a.copies, 0);
    EXPECT_EQ(&a.Assign(b), &a);
    EXPECT_EQ(a.copies, 1);
    EXPECT_EQ(a.Value(), 2);
    // Comparing a with itself answers 1 without calling IsEqual. Comparing a with b, both now
    // holding 2, calls IsEqual once.
    EXPECT_EQ(a.Equals(a), 1);
    EXPECT_EQ(a.comparisons, 0);
    EXPECT_EQ(a.Equals(b), 1);
    EXPECT_EQ(a.comparisons, 1);
    TBase plain;
    EXPECT_EQ(plain.IsValid(), 1);
    // A plain TBase never equals the TValue.
    EXPECT_EQ(plain.Equals(a), 0);
}

TEST(ObjectModel, FactoryAndFromBase)
{
    EPtr<IValue> value(IValue::FromBase(IValue::New(7)));
    ASSERT_NE(value.Get(), nullptr);
    EXPECT_EQ(value->Value(), 7);
    TBase other;
    // FromBase answers null for an object that is not an IValue.
    EXPECT_EQ(IValue::FromBase(&other), nullptr);
}

TEST(ObjectModel, EPtrDestroysWhatItOwns)
{
    int destroyed = 0;
    {
        EPtr<IValue> owner(new TValue(1, &destroyed));
        // Reset destroys the previously owned object at once, before the scope ends.
        owner.Reset(new TValue(2, &destroyed));
        EXPECT_EQ(destroyed, 1);
        EPtr<IValue> none;
        EXPECT_EQ(none.Get(), nullptr);
    }
    EXPECT_EQ(destroyed, 2);
}

}  // namespace
