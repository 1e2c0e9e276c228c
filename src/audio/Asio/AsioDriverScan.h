#pragma once

#include <string>
#include <vector>

// The usable drivers of the library, in its order; the three generic
// drivers that merely wrap the system's own audio are left out.
struct TDriverScan {
    bool answered = false;
    std::vector<std::string> names;
};
TDriverScan ScanDrivers();
