#pragma once

// The controller value (0..127) that parameter `index` at `value` (0..1) is
// sent out with. A receiver turns a value c back into c * (1/127); the
// drawbars and "PercHar" then keep only their step, the integer part of
// eight times that. Plain truncation of value * 127 would lose steps (the
// 8' drawbar at step 1 sent as 15 comes back as step 0), so those parameters
// are sent as the smallest value that comes back as the same step. A switch
// is on for any value above 0 but comes back on only from 64, so it is sent
// as 0 or 127. Values outside 0..1 (and NaN) are limited, so no value
// becomes a status byte.
int q9MidiValue(int index, float value);
