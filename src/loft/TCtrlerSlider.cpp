/*
 * Keeps a trackbar's value in the caller's units and converts it to control positions, where
 * position p stands for minimum + p * step. Range and position are written through whenever the
 * dialog is open and the matching setter runs.
 */
#include "TCtrlers.h"
#include "platform/framework/DialogBackend.h"

#include <algorithm>
#include <new>

ICtrlerSlider* TCtrlerSlider::Create(TTView* parent, int id, CtrlerHandler handler)
{
    return new (std::nothrow) TCtrlerSlider(parent, id, std::move(handler), 0);
}

void TCtrlerSlider::SetRange(int minimum, int maximum, int step, int ticks)
{
    minimum_ = minimum;
    // Normalised here, so Positions never divides by zero or goes negative.
    maximum_ = std::max(minimum, maximum);
    step_ = std::max(step, 1);
    ticks_ = ticks;
    if (IsDialogOpen())
        WriteRange();
}

int TCtrlerSlider::GetValue()
{
    if (IsDialogOpen())
        ReadControl();
    return value_;
}

void TCtrlerSlider::SetValue(int value)
{
    value_ = value;
    if (IsDialogOpen())
        WritePosition();
}

void TCtrlerSlider::ReadControl()
{
    if (auto* control = Control())
        value_ = control->GetSliderPosition(ControlId()) * step_ + minimum_;
}

void TCtrlerSlider::WriteControl()
{
    ApplyEnabled();
    WriteRange();
    WritePosition();
}

void TCtrlerSlider::WriteRange()
{
    if (auto* control = Control()) {
        control->SetSliderRange(ControlId(), 0, Positions());
        control->SetSliderTicks(ControlId(), TickFrequency());
    }
}

void TCtrlerSlider::WritePosition()
{
    if (auto* control = Control()) {
        // With minimum 10, maximum 55 and step 10, positions run 0 to 4. A value of 37 gives (37 -
        // 10) / 10 = 2, and values outside the range clamp to 0 or 4. Working in long long keeps
        // extreme ints from overflowing.
        const long long position = (static_cast<long long>(value_) - minimum_) / step_;
        control->SetSliderPosition(ControlId(), static_cast<int>(std::clamp<long long>(position, 0, Positions())));
    }
}
