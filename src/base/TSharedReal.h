#pragma once

#include "TMessage.h"
#include "TShared.h"

// A real-valued observable, 0 after construction.
class TReadReal : public TShared {
public:
    explicit TReadReal(TStr name) : TShared(std::move(name)) { }

    float GetValue() const { return value_; }
    // Stores v and notifies every receiver but except, even when v equals the
    // old value; no range is tested.
    void SetValue(float v, TNotified* except);
    // Stores v without telling anyone (for the owner's initial value).
    void InitValue(float v) { value_ = v; }

private:
    float value_ = 0.0f;
};

// A real value with a range that it reports but does not enforce: the
// caller asks InRange and shows or raises RangeMessage.
class TSharedReal : public TReadReal {
public:
    TSharedReal(float min, float max, TStr name);

    float Min() const { return min_; }
    float Max() const { return max_; }
    // 1 when min <= x <= max.
    virtual int InRange(float x) const;
    // "The value of '<slot name>' must be between <min> and <max>.", ready to
    // show or raise.
    virtual TMessage& RangeMessage(TNotified* receiver) const;

private:
    float min_;
    float max_;
};

// Observables of the same family that the system only reads.
template <class T> class TSharedValue : public TShared {
public:
    explicit TSharedValue(TStr name, T value = T()) : TShared(std::move(name)), value_(std::move(value)) { }
    const T& GetValue() const { return value_; }
    void SetValue(T value, TNotified* except)
    {
        value_ = std::move(value);
        NotifyAll(except);
    }

private:
    T value_;
};

class TSharedCnt : public TSharedValue<int> {
public:
    using TSharedValue::TSharedValue;
};
class TSharedBoolean : public TSharedValue<int> {
public:
    using TSharedValue::TSharedValue;
};
class TSharedStr : public TSharedValue<TStr> {
public:
    using TSharedValue::TSharedValue;
};
