#include "Backends.h"
#include "MessageSink.h"

#include <cstdio>

namespace msgbox {

int ShowOnStderr(const char* text, const char* caption, int kind)
{
    // The answer given in the reader's stead, named unless it is a plain OK.
    static const char* const answered[] = {"", " [Cancel]", " [Yes]", " [No]", " [Abort]", " [Retry]", " [Ignore]"};
    const int answer = SafeAnswer(kind);
    if (*caption)
        std::fprintf(stderr, "%s: %s%s\n", caption, text, answered[answer]);
    else
        std::fprintf(stderr, "%s%s\n", text, answered[answer]);
    return answer;
}

}  // namespace msgbox
