#pragma once

#include "src/base/TStr.h"

// The "ASIO Clockrate" dialog's answer: the leading number of the typed text
// (what follows it, such as " Hz", is ignored), 0 when nothing converts or
// the dialog was cancelled. The edit opens empty whatever the rate was.
float ClockRateFromText(const TStr& typed, bool accepted);
