/*
 * SetValue stores and notifies whatever the value; TSharedReal only keeps inclusive bounds and
 * fills the one global RangeMessage with the slot name and the bounds as arguments 1 to 3.
 */
#include "TSharedReal.h"

#include "FoundationMessages.h"

void TReadReal::SetValue(float v, TNotified* except)
{
    value_ = v;
    NotifyAll(except);
}

TSharedReal::TSharedReal(float min, float max, TStr name) : TReadReal(std::move(name)), min_(min), max_(max) { }

int TSharedReal::InRange(float x) const
{
    return min_ <= x && x <= max_ ? 1 : 0;
}

TMessage& TSharedReal::RangeMessage(TNotified* receiver) const
{
    ::RangeMessage.SetArg(1, SlotName(receiver));
    ::RangeMessage.SetArgNumber(2, min_);
    ::RangeMessage.SetArgNumber(3, max_);
    return ::RangeMessage;
}
