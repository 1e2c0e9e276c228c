#pragma once

// The controller value (0..127) that parameter `index` at `value` (0..1) is
// sent out with. A receiver turns a value c back into c * (1/127); the
// drawbars and "PercHar" then keep only their step, the integer part of
// eight times that. Plain truncation of value * 127 would lose steps (the
// 8' drawbar at step 1 sent as 15 comes back as step 0), so those parameters
// are sent as the smallest value that comes back as the same step. Values
// outside 0..1 (and NaN) are limited, so no value becomes a status byte.
int q9MidiValue(int index, float value);
