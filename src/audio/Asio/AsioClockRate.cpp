/*
 * Returns the typed rate only when the dialog was accepted, else 0.
 */
#include "AsioClockRate.h"

float ClockRateFromText(const TStr& typed, bool accepted)
{
    float rate = 0.0f;
    if (accepted)
        typed.ParseFloat(rate);
    return rate;
}
