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
    // The text with the arguments in place of their placeholders. An argument
    // may bring in the placeholder of a later argument, which is then replaced
    // too; text that an argument brings in is never searched again for that
    // argument's own placeholder, so composing always ends.
    TStr Compose() const;

    const TStr& Text() const { return text_; }

private:
    TStr text_;
    TStr args_[3];
};
