/*
 * Shows the out-of-memory report at most once at a time per thread.
 */
#include "OutOfMemory.h"

#include "MessageBox.h"

namespace {

thread_local bool reporting = false;

TMessage OutOfMemoryMessage("Out of Memory !!!");
TMessage LastWordMessage("Out of Memory ! I'm so sorry, but there's nothing more I can do now.");

class TReportScope {
public:
    TReportScope() { reporting = true; }
    // Clears the flag on every way out, also when the fallback message throws from the handler.
    ~TReportScope() { reporting = false; }
};

}  // namespace

void ReportOutOfMemory()
{
    if (reporting)
        return;
    TReportScope scope;
    try {
        ShowMessage(OutOfMemoryMessage, 0);
    } catch (...) {
        ShowMessage(LastWordMessage, 0);
    }
}
