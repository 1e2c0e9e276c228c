#pragma once

#include "TStr.h"

// A user-visible text with up to three placeholders "$1", "$2", "$3" and the
// argument texts that replace them. Most messages are static objects built
// from a literal; their arguments are set just before the message is shown
// or raised.
class TMessage {
public:
    TMessage(TStr text);

    // Sets argument i (1, 2 or 3); any other index is ignored.
    void SetArg(int i, TStr value);
    // The number as "%.7G": at most seven significant digits, no trailing zeros.
    void SetArgNumber(int i, float value);
    // The text with the arguments in place of their placeholders, in one pass
    // over the text alone: what an argument brings in (a file named "$2") is
    // never replaced. Control bytes in an argument (from a file name) come out
    // as "\xHH", so that none reaches a terminal raw.
    TStr Compose() const;

    const TStr& Text() const { return text_; }

private:
    TStr text_;
    TStr args_[3];
};
