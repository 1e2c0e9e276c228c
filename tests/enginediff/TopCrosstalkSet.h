#pragma once

#include <memory>

#include "TonewheelSet.h"

// The sine set with the wiring's crosstalk from the generator's top wheels:
// every wheel's wave also carries each wheel of its counter from 4 kHz up,
// at twice its own level, as the waves of our sets carry that crosstalk
// lifted against the core's output low-pass (which leaves it faint).
std::unique_ptr<TonewheelSet> makeTopCrosstalkSet();
