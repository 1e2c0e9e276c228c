#include "Backends.h"
#include "MessageSink.h"

#include <cstdio>

namespace msgbox {

int ShowOnStderr(const char* text, const char* caption, int kind)
{
    static const char* const buttons[] = {"", " [Cancel]", " [No]", " [Cancel]"};
    const int answer = SafeAnswer(kind);
    std::fprintf(stderr, "%s: %s%s\n", caption, text, kind >= kOk && kind <= kYesNoCancel ? buttons[kind] : "");
    return answer;
}

}  // namespace msgbox
